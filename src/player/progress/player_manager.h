#pragma once
// PlayerManager: everything the player owns across maps and restarts — the
// inventories, heart containers, keys, train tickets, torn documents and the
// completion flags — plus the health carried between maps and the danger
// level that feeds the audio "Danger" parameter and the low-health heartbeat.
// The save store is the single source of truth: counts, inventories and
// flags are written there as they change and read back from it (the
// inventories every frame), so loading, wiping or replacing the save shows
// without any further call. A new player character connects on every map.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/base/link.h"
#include "core/base/singleton.h"
#include "core/seams/player_character.h"
#include "core/seams/player_progress.h"
#include "engine/audio/audio_system.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"
#include "player/progress/inventory.h"
#include "player/progress/item_object.h"

namespace player::progress {

class PlayerManager : public core::base::Singleton<PlayerManager>, public core::seams::PlayerLifeState {
    SPROUT_COMPONENT(PlayerManager)
public:
    static constexpr const char* kActiveInventory = "Active";
    static constexpr const char* kKeyInventory = "Key";
    static constexpr const char* kHatInventory = "Hat";
    static constexpr const char* kActiveItemsFolder = "Database/Items/Active";
    static constexpr const char* kKeyItemsFolder = "Database/Items/Key";
    static constexpr const char* kHatItemsFolder = "Database/Items/Hat";
    static constexpr const char* kDocumentsFolder = "Database/Documents";
    static constexpr const char* kHeartsKey = "inventory_hearts";
    static constexpr const char* kKeysKey = "inventory_keys";
    static constexpr const char* kTicketsKey = "inventory_tickets";
    static constexpr const char* kCompletedKey = "completed";
    static constexpr const char* kCompletedFinalKey = "completed_final";
    static constexpr const char* kCompletedTrainKey = "completed_train";
    static constexpr int kTimeBufferFrames = 10;

    // --- settings ---
    int defaultHearts = 3;
    int heartsMax = 9;
    static constexpr int kInventoryKeysMax = 999;  // keys read from the save are kept to 0..999
    int healthPerHeart = 4;
    float dangerLerpSpeed = 8;
    audio::fmod::FMODAudio heartbeatAudio;  // the low-health loop
    int inventoryTicketsMax = 999;
    std::vector<Inventory> inventories{{kActiveInventory, true}, {kKeyInventory, false}, {kHatInventory, true}};
    std::string achievementAllDocumentsIndex = "ALL_DOCUMENTS";
    std::string achievementAllHatsIndex = "ALL_HATS";
    std::string achievementAllHeartsIndex = "ALL_HEARTS";
    std::string achievementFirstHatIndex = "FIRST_HAT";
    std::string achievementGameBeat = "GAME_BEAT";
    std::string achievementGameGod = "GAME_GOD";
    std::string achievementGameTrain = "GAME_TRAIN";
    const engine::Template* playerPrefab = nullptr;
    const engine::Template* collectionsPopupPrefab = nullptr;

    // --- state ---
    int inventoryKeys = 0;             // last values read from or written to the store
    int inventoryHeartContainers = 0;
    int inventoryTickets = 0;
    int currentHealth = 0;             // health points
    bool dead = false;
    float danger = 0;                  // 0..1
    std::vector<const ItemObject*> items;  // every active, key and hat item, in that order
    std::vector<Document> documents;       // one per document asset
    int amountOfObtainableHats = 0;
    int timeBuffer = 0;                // frames
    // The player character connects through ConnectPlayer into its seam (core/seams/player_character.h).

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- connection ---
    void ConnectPlayer(core::seams::PlayerCharacter* player);
    bool GetConnectedToPlayer() const { return core::base::Seam<core::seams::PlayerCharacter>::IsConnected(); }
    core::seams::PlayerCharacter* GetConnectedPlayer() const { return core::base::Seam<core::seams::PlayerCharacter>::Get(); }
    const engine::Template* GetPlayerPrefab() const { return playerPrefab; }

    // --- health ---
    int GetMaxHearts();
    int GetMaxHealth() { return GetMaxHearts() * healthPerHeart; }
    int GetHealthPerHeart() const { return healthPerHeart; }
    int GetCurrentHealth() const { return currentHealth; }
    // Negative stores 0; above the maximum stores the maximum; 0 marks the player dead.
    void SetCurrentHealth(int amount);
    void Die() { dead = true; }
    // False without a player; otherwise the player character's own flag.
    bool GetDead() override;

    // --- counters ---
    int GetInventoryKeys();
    void AddInventoryKeys(int amount);
    int GetInventoryTickets();
    void AddInventoryTickets(int amount);
    // False (nothing spent) when fewer than `cost` are held.
    bool SpendInventoryTickets(int cost);

    // --- items ---
    void InventoryAddItem(const ItemObject* item);
    void InventoryRemoveItem(const ItemObject* item);
    bool InventoryContainsItem(const ItemObject* item) const;
    // The first inventory of exactly that name, or null.
    Inventory* GetInventory(std::string_view name);
    std::vector<Inventory>& GetInventories() { return inventories; }
    const std::vector<const ItemObject*>& GetItems() const { return items; }
    int GetAmountOfHatsCollected() const;
    // Equips the next (right) or previous active item, wrapping; false with fewer than 2.
    bool Quickswap(bool right);

    // --- documents ---
    // Every record, refreshed from the store.
    std::vector<Document>& GetDocuments();
    void SetDocumentRipped(const DocumentObject* document);
    bool GetDocumentRipped(const DocumentObject* document);
    void WipeDocuments();
    bool GetAllDocumentsRipped();      // every document that counts for the ending (never one that ends the game)
    bool GetAllDocumentsRippedReal();  // every document
    int GetAmountOfDocumentsRipped();

    // --- completion and reset ---
    void GameBeat();
    void FinalBeat();
    void TrainBeat();
    bool WasGameBeat() const;
    bool WasFinalBeat() const;
    bool WasTrainBeat() const;
    void ResetPlayer(bool hard);
    void ResetMapStuff();
    void OpenCollections();
    bool GetTimeBuffering() const { return timeBuffer > 0; }
    float GetDanger() const { return danger; }
    // Whole percent of everything collectable: hats, torn documents, heart
    // containers and the two endings, rounded up.
    int GetPercentage();
    // The exact percentage of `collected` out of `total` units, rounded up
    // (the sum is done in whole numbers, so a full game is exactly 100).
    static int CeilPercentage(std::int64_t collected, std::int64_t total);
    bool GetPercentageIIIForceUnlock();
    void CheckAchievements(bool isForce);

    void UpdateDanger(bool instant);
    // 1 − min(max(health, 0), 4) × 0.25.
    static float DangerForHealth(int health);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<PlayerManager>& t);

private:
    Inventory* ActiveInventory() { return GetInventory(kActiveInventory); }
    const Inventory* FindInventory(std::string_view name) const;
    void Unlock(const std::string& achievement) const;
    void RefreshDocument(Document& document) const;
    void SetDangerParameter();
    Document* FindDocument(const DocumentObject* document);
    void PullInventories();

    ItemIndex itemIndex_;
    engine::audio::AudioSystem* dangerSystem_ = nullptr;
    engine::audio::ParameterId dangerParameter_ = engine::audio::kNoParameter;
};

}  // namespace player::progress
