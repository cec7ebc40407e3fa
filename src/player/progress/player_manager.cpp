/*
 * Holds the player's health, counters, inventories, documents and completion flags, with the save
 * store as the lasting copy and the fields here as caches of it. Awake gathers the item and
 * document assets that later lookups depend on, and Start loads the inventories and fills the
 * health. Update then eases the danger level, rereads the inventories and hands the danger to the
 * audio system. Document and completion changes are stored before CheckAchievements runs, because
 * it reads them back from the store.
 */
#include "player/progress/player_manager.h"

#include <algorithm>

#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/diagnostics_debug_menu.h"
#include "core/seams/persistence_save.h"
#include "core/seams/player_character.h"
#include "core/seams/player_progress.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/asset.h"
#include "engine/time/time.h"
#include "player/progress/active_item_object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/key_item_object.h"
#include "ui/options/options_manager.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(PlayerManager, engine::Component)

namespace {
core::seams::SaveStore* Store() { return core::base::Seam<core::seams::SaveStore>::Get(); }

// Without a connected store a flag reads as false and a counter as 0, so the callers need no check
// of their own.
bool ReadBool(const char* key) {
    core::seams::SaveStore* store = Store();
    return store && store->GetData(key, false, false);
}
std::int32_t ReadInt(const char* key) {
    core::seams::SaveStore* store = Store();
    return store ? store->GetData(key, std::int32_t{0}, false) : 0;
}
void WriteInt(const char* key, int value) {
    if (core::seams::SaveStore* store = Store()) store->SetData(key, static_cast<std::int32_t>(value), false);
}
}  // namespace

void PlayerManager::Describe(engine::TypeBuilder<PlayerManager>& t) {
    t.Field("defaultHearts", &PlayerManager::defaultHearts)
        .Field("heartsMax", &PlayerManager::heartsMax)
        .Field("healthPerHeart", &PlayerManager::healthPerHeart)
        .Field("dangerLerpSpeed", &PlayerManager::dangerLerpSpeed)
        .Field("heartbeatAudio", &PlayerManager::heartbeatAudio)
        .Field("inventoryTicketsMax", &PlayerManager::inventoryTicketsMax)
        .Field("inventories", &PlayerManager::inventories)
        .Field("achievementAllDocumentsIndex", &PlayerManager::achievementAllDocumentsIndex)
        .Field("achievementAllHatsIndex", &PlayerManager::achievementAllHatsIndex)
        .Field("achievementAllHeartsIndex", &PlayerManager::achievementAllHeartsIndex)
        .Field("achievementFirstHatIndex", &PlayerManager::achievementFirstHatIndex)
        .Field("achievementGameBeat", &PlayerManager::achievementGameBeat)
        .Field("achievementGameGod", &PlayerManager::achievementGameGod)
        .Field("achievementGameTrain", &PlayerManager::achievementGameTrain)
        .Field("playerPrefab", &PlayerManager::playerPrefab)
        .Field("collectionsPopupPrefab", &PlayerManager::collectionsPopupPrefab)
        .Method("OpenCollections", &PlayerManager::OpenCollections)
        .Method("ResetMapStuff", &PlayerManager::ResetMapStuff)
        .Method("GameBeat", &PlayerManager::GameBeat)
        .Method("FinalBeat", &PlayerManager::FinalBeat)
        .Method("TrainBeat", &PlayerManager::TrainBeat)
        .Method("AddInventoryKeys", &PlayerManager::AddInventoryKeys)
        .Method("AddInventoryTickets", &PlayerManager::AddInventoryTickets);
}

// ---- lifecycle ------------------------------------------------------------

void PlayerManager::Awake() {
    // A second instance stops here, before it can take over the life state connection or load
    // anything.
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::PlayerLifeState>::Connect(this);

    items.clear();
    // The order of these loops, active, key, then hat, is the order in which the index returns
    // items that share an Index. Heart items are not gathered, as they never enter an inventory.
    for (const auto* item : engine::Assets::All<ActiveItemObject>(kActiveItemsFolder)) items.push_back(item);
    for (const auto* item : engine::Assets::All<KeyItemObject>(kKeyItemsFolder)) items.push_back(item);
    amountOfObtainableHats = 0;
    for (const auto* hat : engine::Assets::All<HatItemObject>(kHatItemsFolder)) {
        items.push_back(hat);
        if (hat->Obtainable) ++amountOfObtainableHats;
    }
    // Must follow the loops above: an item missing from the index is skipped when a stored
    // inventory is pulled.
    itemIndex_.Build(items);

    documents.clear();
    for (const auto* document : engine::Assets::All<DocumentObject>(kDocumentsFolder)) {
        documents.emplace_back(document);
        // The ending document can only be torn once the game is over, so it
        // cannot be one the final ending waits for; it is left out of that test.
        if (document->EndGame && document->CountsForEnding)
            engine::log::Warning("document '" + document->Index +
                                 "' ends the game but is marked CountsForEnding; it does not count for the ending");
    }

    for (Inventory& inventory : inventories) inventory.Initialize();
}

void PlayerManager::Start() {
    SetCurrentHealth(GetMaxHealth());
    // The stored inventories first: re-equipping an empty in-memory list would
    // push an empty "Active" inventory over the saved one.
    PullInventories();
    // Pull raises no event, so equipping the loaded item again is what tells listeners about it.
    if (Inventory* active = ActiveInventory()) active->Equip(active->GetEquippedItem());
}

void PlayerManager::Update() {
    const float scale = engine::Time::timeScale();
    // Refilled on each frame the time scale is not 1, then counted down once per frame, so it
    // stays above zero for a short while after time returns to normal.
    if (scale != 1.0f) timeBuffer = kTimeBufferFrames;
    else if (timeBuffer > 0) --timeBuffer;

    if (core::seams::PlayerCharacter* player = core::base::Seam<core::seams::PlayerCharacter>::Get()) {
        // While alive the danger fades. Once dead and no longer stunned it drops to 0 at once, and
        // in between, dead but still stunned, it is left as it was.
        if (!dead) UpdateDanger(false);
        else if (!player->IsStunned()) UpdateDanger(true);
    } else if (!core::seams::IsSceneLoading()) {
        // Reached when there is no player and no scene is loading. During a load this is skipped,
        // so the gap between two players does not reset the sounds or the train state.
        UpdateDanger(true);
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->StopSiren();
        if (core::seams::TrainPresence* train = core::base::Seam<core::seams::TrainPresence>::Get()) train->SetPlayerNotInTrain();
    }

    PullInventories();
    // Comes after the danger update so the audio system receives this frame's value.
    SetDangerParameter();
}

void PlayerManager::OnDestroy() {
    // The heartbeat is this manager's own loop; it must not outlive it.
    if (IsTheInstance() && !heartbeatAudio.IsEmpty(false)) heartbeatAudio.StopInstance();
    // The player connected to this manager goes with it.
    if (IsTheInstance()) core::base::Seam<core::seams::PlayerCharacter>::Reset();
}

void PlayerManager::PullInventories() {
    for (Inventory& inventory : inventories) inventory.Pull(itemIndex_);
}

void PlayerManager::SetDangerParameter() {
    engine::audio::AudioSystem* system = engine::audio::AudioSystem::Current();
    if (!system) return;
    // The name lookup is done once per audio system and repeated when the current system changes,
    // as the parameter found belongs to the system it came from.
    if (system != dangerSystem_) {
        dangerSystem_ = system;
        dangerParameter_ = system->FindParameter("Danger");
    }
    system->SetParameter(dangerParameter_, danger);
}

void PlayerManager::ConnectPlayer(core::seams::PlayerCharacter* player) {
    core::base::Seam<core::seams::PlayerCharacter>::Connect(player);
    // Health carried over can exceed what the save now allows (a new game
    // wipes the store after the reset that set the health).
    currentHealth = std::min(currentHealth, GetMaxHealth());
    UpdateDanger(true);
    dead = false;
    // Lets achievements catch up with whatever the save already holds when a player appears.
    CheckAchievements(false);
}

// ---- danger ---------------------------------------------------------------

float PlayerManager::DangerForHealth(int health) {
    // Health of 4 or more gives 0, 3 gives 0.25, 1 gives 0.75 and 0 gives 1. Negative health
    // counts as 0.
    return 1.0f - static_cast<float>(std::min(std::max(health, 0), 4)) * 0.25f;
}

void PlayerManager::UpdateDanger(bool instant) {
    float target = DangerForHealth(currentHealth);
    core::seams::PlayerCharacter* player = core::base::Seam<core::seams::PlayerCharacter>::Get();
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Danger is silenced without a player, after the death stun, under a popup or while the game
    // interface is hidden, whatever the health is.
    if (!player || (dead && !player->IsStunned()) || (game && game->GetCurrentPopup()) ||
        core::seams::IsGameInterfaceHidden())
        target = 0;

    if (instant) danger = target;
    else danger += (target - danger) * std::clamp(dangerLerpSpeed * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);

    if (heartbeatAudio.IsEmpty(false)) return;  // no heartbeat authored: nothing to start or stop
    const ui::options::OptionsManager* opts = ui::options::OptionsManager::Instance();
    // With no options manager the heartbeat counts as switched on.
    const int heartbeatOption = opts ? opts->GetHeartbeat() : 1;
    const bool playing = heartbeatAudio.IsInstancePlaying();
    if (heartbeatOption == 1) {
        // The decision uses the target and not the fading value, so the loop stops as soon as
        // danger is over. Checking for a playing instance avoids starting it again every frame.
        if (target > 0 && !playing) heartbeatAudio.PlayInstance();
        else if (target == 0 && playing) heartbeatAudio.StopInstance();
    } else if (playing) {
        heartbeatAudio.StopInstance();
    }
}

// ---- health ---------------------------------------------------------------

int PlayerManager::GetMaxHearts() {
    // A hand-edited save is kept in range before anything adds to it.
    inventoryHeartContainers = std::clamp(static_cast<int>(ReadInt(kHeartsKey)), 0, std::max(heartsMax, 0));
    // The limit applies to the collected containers alone, with the default hearts added on top: 2
    // containers and 3 default hearts make 5. The cached count is overwritten from the store on
    // every call.
    return inventoryHeartContainers + defaultHearts;
}

void PlayerManager::SetCurrentHealth(int amount) {
    currentHealth = amount < 0 ? 0 : std::min(amount, GetMaxHealth());
    // Reaching 0 marks the player dead, but a later rise does not clear the mark here;
    // ConnectPlayer and GetDead do that.
    if (currentHealth == 0) dead = true;
}

bool PlayerManager::GetDead() {
    core::seams::PlayerCharacter* player = core::base::Seam<core::seams::PlayerCharacter>::Get();
    // With no player connected the answer is false, and the remembered value is left as it is.
    if (!player) return false;
    dead = player->IsDead();
    return dead;
}

// ---- counters -------------------------------------------------------------

int PlayerManager::GetInventoryKeys() {
    // A stored value out of range is corrected in the cache only; the store keeps it until the
    // next write.
    inventoryKeys = std::clamp(static_cast<int>(ReadInt(kKeysKey)), 0, kInventoryKeysMax);
    return inventoryKeys;
}

void PlayerManager::AddInventoryKeys(int amount) {
    // Starts from the stored count, not the cached one, and adds in 64 bits so a huge amount
    // cannot overflow before the clamp. Adding -5 to 3 keys stores 0.
    const std::int64_t sum = static_cast<std::int64_t>(GetInventoryKeys()) + amount;
    inventoryKeys = static_cast<int>(std::clamp<std::int64_t>(sum, 0, kInventoryKeysMax));
    WriteInt(kKeysKey, inventoryKeys);
}

int PlayerManager::GetInventoryTickets() {
    inventoryTickets = std::clamp(static_cast<int>(ReadInt(kTicketsKey)), 0, inventoryTicketsMax);
    return inventoryTickets;
}

void PlayerManager::AddInventoryTickets(int amount) {
    // Same scheme as the keys, with the upper limit taken from the authored ticket maximum.
    const std::int64_t sum = static_cast<std::int64_t>(GetInventoryTickets()) + amount;
    inventoryTickets = static_cast<int>(std::clamp<std::int64_t>(sum, 0, inventoryTicketsMax));
    WriteInt(kTicketsKey, inventoryTickets);
}

bool PlayerManager::SpendInventoryTickets(int cost) {
    const std::int64_t left = static_cast<std::int64_t>(GetInventoryTickets()) - cost;
    // Nothing is taken unless the full cost is covered: 5 tickets against a cost of 7 leave -2, so
    // the call fails without writing.
    if (left < 0) return false;
    // The cap matters for a negative cost, which would otherwise raise the count past the maximum.
    inventoryTickets = static_cast<int>(std::min<std::int64_t>(left, inventoryTicketsMax));
    WriteInt(kTicketsKey, inventoryTickets);
    return true;
}

// ---- items ----------------------------------------------------------------

void PlayerManager::Unlock(const std::string& achievement) const {
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->UnlockAchievement(achievement);
}

Inventory* PlayerManager::GetInventory(std::string_view name) {
    for (Inventory& inventory : inventories)
        if (inventory.Name == name) return &inventory;
    return nullptr;
}

const Inventory* PlayerManager::FindInventory(std::string_view name) const {
    for (const Inventory& inventory : inventories)
        if (inventory.Name == name) return &inventory;
    return nullptr;
}

namespace {
const char* InventoryNameFor(const ItemObject* item) {
    switch (item->Kind()) {
        case ItemKind::Active: return PlayerManager::kActiveInventory;
        case ItemKind::Key: return PlayerManager::kKeyInventory;
        case ItemKind::Hat: return PlayerManager::kHatInventory;
        // Hearts live in no inventory, so removing one does nothing and asking whether one is held
        // gives false.
        case ItemKind::Heart: return nullptr;
    }
    return nullptr;
}
}  // namespace

void PlayerManager::InventoryAddItem(const ItemObject* item) {
    if (!item) return;
    switch (item->Kind()) {
        case ItemKind::Active:
        case ItemKind::Key:
            Unlock(item->GetAchievementIndex());
            if (Inventory* inventory = GetInventory(InventoryNameFor(item))) inventory->Add(item);
            break;
        case ItemKind::Hat:
            Unlock(achievementFirstHatIndex);
            if (Inventory* hats = GetInventory(kHatInventory)) hats->Add(item);
            // Counted after the add, so the hat just received can be the one that completes the
            // set.
            if (GetAmountOfHatsCollected() >= amountOfObtainableHats) Unlock(achievementAllHatsIndex);
            break;
        case ItemKind::Heart: {
            GetMaxHearts();  // the stored count, in case the save changed under the cache
            inventoryHeartContainers = std::clamp(inventoryHeartContainers + 1, 0, heartsMax);
            // Works from the raised count in the cache, which has not been stored yet.
            CheckAchievements(false);
            // Has to be stored before GetMaxHearts runs again, since that reloads the cached count
            // from the store and would lose the new heart.
            WriteInt(kHeartsKey, inventoryHeartContainers);
            const int maxHealth = GetMaxHealth();
            SetCurrentHealth(maxHealth);
            // The connected player is given the new maximum and healed too, to match the health
            // kept here.
            if (core::seams::PlayerCharacter* player = core::base::Seam<core::seams::PlayerCharacter>::Get()) player->SetMaxHealthAndHeal(maxHealth);
            break;
        }
    }
}

void PlayerManager::InventoryRemoveItem(const ItemObject* item) {
    if (!item) return;
    if (const char* name = InventoryNameFor(item))
        if (Inventory* inventory = GetInventory(name)) inventory->Remove(item);
}

bool PlayerManager::InventoryContainsItem(const ItemObject* item) const {
    if (!item) return false;
    const char* name = InventoryNameFor(item);
    const Inventory* inventory = name ? FindInventory(name) : nullptr;
    return inventory && inventory->Contains(item);
}

int PlayerManager::GetAmountOfHatsCollected() const {
    const Inventory* hats = FindInventory(kHatInventory);
    if (!hats) return 0;
    int n = 0;
    // The kind is tested before the cast, which would be invalid for an item that is not a hat.
    // Entries are counted, so a hat held twice counts twice.
    for (const ItemObject* item : hats->GetItems())
        if (item->Kind() == ItemKind::Hat && static_cast<const HatItemObject*>(item)->Obtainable) ++n;
    return n;
}

bool PlayerManager::Quickswap(bool right) {
    Inventory* active = ActiveInventory();
    if (!active) return false;
    const auto& list = active->GetItems();
    const int count = static_cast<int>(list.size());
    // With fewer than two items there is nothing to swap to, and the caller is told so.
    if (count < 2) return false;
    const ItemObject* equipped = active->GetEquippedItem();
    auto it = std::find(list.begin(), list.end(), equipped);
    // With nothing equipped the step starts from the first slot, so right picks the second item
    // and left the last.
    int index = equipped && it != list.end() ? static_cast<int>(it - list.begin()) : 0;
    index += right ? 1 : -1;
    // The remainder of a negative number is negative in C++, hence the added count. Going left
    // from 0 with 3 items gives -1, then 2, which is the last slot.
    index = ((index % count) + count) % count;
    active->Equip(list[static_cast<size_t>(index)]);
    return true;
}

// ---- documents ------------------------------------------------------------

void PlayerManager::RefreshDocument(Document& document) const {
    core::seams::SaveStore* store = Store();
    // A record without a store or a document reads as not destroyed, even if it was marked before.
    document.Destroyed = store && document.DocumentObject && store->GetData(document.DocumentObject->RippedKey(), false, false);
}

std::vector<Document>& PlayerManager::GetDocuments() {
    // Refreshed on each request, so a wiped or replaced save shows up without any notice. The
    // callers get the manager's own records, not copies.
    for (Document& d : documents) RefreshDocument(d);
    return documents;
}

Document* PlayerManager::FindDocument(const DocumentObject* document) {
    if (!document) return nullptr;
    for (Document& d : documents)
        if (d.DocumentObject == document) return &d;
    return nullptr;
}

void PlayerManager::SetDocumentRipped(const DocumentObject* document) {
    Document* record = FindDocument(document);
    // Only documents gathered in Awake have a record; a null or unknown one is ignored and nothing
    // is saved.
    if (!record) return;
    record->Destroyed = true;
    // Must precede the achievement check, which refreshes each record from the store and would
    // otherwise see this one as still whole.
    if (core::seams::SaveStore* store = Store()) store->SetData(document->RippedKey(), true, false);
    CheckAchievements(false);
}

bool PlayerManager::GetDocumentRipped(const DocumentObject* document) {
    Document* record = FindDocument(document);
    if (!record) return false;
    RefreshDocument(*record);
    return record->Destroyed;
}

void PlayerManager::WipeDocuments() {
    core::seams::SaveStore* store = Store();
    for (Document& d : documents) {
        d.Destroyed = false;
        // Writes an explicit false for each document and leaves other saved data alone.
        if (store && d.DocumentObject) store->SetData(d.DocumentObject->RippedKey(), false, false);
    }
}

bool PlayerManager::GetAllDocumentsRipped() {
    // Documents that end the game or are marked as not counting are passed over. If none are left
    // to test, the result is true.
    for (Document& d : GetDocuments())
        if (d.DocumentObject->CountsForEnding && !d.DocumentObject->EndGame && !d.Destroyed) return false;
    return true;
}

bool PlayerManager::GetAllDocumentsRippedReal() {
    // Stricter than GetAllDocumentsRipped: no document is exempt, so the one that ends the game
    // must be torn as well.
    for (Document& d : GetDocuments())
        if (!d.Destroyed) return false;
    return true;
}

int PlayerManager::GetAmountOfDocumentsRipped() {
    int n = 0;
    for (Document& d : GetDocuments())
        if (d.Destroyed) ++n;
    return n;
}

// ---- completion and reset -------------------------------------------------

void PlayerManager::GameBeat() {
    if (core::seams::SaveStore* store = Store()) {
        // Set before the achievement check, because WasGameBeat reads this flag back from the
        // store.
        store->SetData(kCompletedKey, true, false);
        store->Write(false);
    }
    CheckAchievements(false);
}

void PlayerManager::FinalBeat() {
    if (core::seams::SaveStore* store = Store()) {
        store->SetData(kCompletedFinalKey, true, false);
        store->Write(false);
    }
    CheckAchievements(false);
}

void PlayerManager::TrainBeat() {
    if (core::seams::SaveStore* store = Store()) store->SetData(kCompletedTrainKey, true, false);
    CheckAchievements(false);
}

bool PlayerManager::WasGameBeat() const { return ReadBool(kCompletedKey); }
bool PlayerManager::WasFinalBeat() const { return ReadBool(kCompletedFinalKey); }
bool PlayerManager::WasTrainBeat() const { return ReadBool(kCompletedTrainKey); }

void PlayerManager::ResetPlayer(bool hard) {
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) {
        game->ResetCurrentMap(hard, false);
        game->ResetCurrentSpawnerIndex(hard, false);
    }
    // Runs for soft and hard resets alike. On a hard reset it still uses the heart containers held
    // before they are cleared below.
    SetCurrentHealth(GetMaxHealth());
    if (!hard) return;
    // Wipe pushes each emptied list to the store, so the next pull does not bring the items back.
    for (Inventory& inventory : inventories) inventory.Wipe();
    // Clears the cached counts only; the next call to their getters takes the stored values again.
    inventoryKeys = 0;
    inventoryHeartContainers = 0;
    WipeDocuments();
}

void PlayerManager::ResetMapStuff() {
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) {
        // The same map and spawner reset as a hard ResetPlayer, without touching health, items or
        // documents.
        game->ResetCurrentMap(true, false);
        game->ResetCurrentSpawnerIndex(true, false);
    }
}

void PlayerManager::OpenCollections() {
    engine::log::Info("Open Collections");
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Opens only when no other popup is showing and the game is not paused.
    if (game && !game->GetCurrentPopup() && !game->GetPaused())
        game->CreatePopup(collectionsPopupPrefab, nullptr, nullptr, false);
}

int PlayerManager::CeilPercentage(std::int64_t collected, std::int64_t total) {
    if (total <= 0) return 0;
    collected = std::clamp<std::int64_t>(collected, 0, total);
    // Adding total - 1 rounds up: 1 of 3 gives 102 / 3 = 34, and 0 stays 0. Rounding up also means
    // that 199 of 200 already reads as 100.
    return static_cast<int>((collected * 100 + total - 1) / total);
}

int PlayerManager::GetPercentage() {
    // Each part is held to what it can be at most, so a doubled hat or an
    // edited heart count cannot push the total past 100.
    const int documentCount = static_cast<int>(documents.size());
    // The 2 stands for the normal and the final completion flags counted below. With 10 hats, 5
    // hearts and 8 documents the total is 25, so 12 collected give 48 percent.
    const std::int64_t total = std::int64_t{amountOfObtainableHats} + std::max(heartsMax, 0) + documentCount + 2;
    // Called for its side effect: it reloads the cached container count that is added below.
    GetMaxHearts();
    std::int64_t collected = std::min(GetAmountOfHatsCollected(), amountOfObtainableHats);
    collected += std::min(GetAmountOfDocumentsRipped(), documentCount);
    collected += std::clamp(inventoryHeartContainers, 0, std::max(heartsMax, 0));
    if (WasGameBeat()) ++collected;
    if (WasFinalBeat()) ++collected;
    return CeilPercentage(collected, total);
}

bool PlayerManager::GetPercentageIIIForceUnlock() {
    const int untorn = static_cast<int>(documents.size()) - GetAmountOfDocumentsRipped();
    // Needs every obtainable hat and exactly one document still whole; which document that is
    // makes no difference.
    return GetAmountOfHatsCollected() >= amountOfObtainableHats && untorn == 1;
}

void PlayerManager::CheckAchievements(bool isForce) {
    // Everything here is worked out afresh from current progress, so a call can repeat earlier
    // unlocks. With isForce set, each condition is bypassed and all of these achievements unlock.
    if (isForce || WasGameBeat()) Unlock(achievementGameBeat);
    if (isForce || WasFinalBeat()) Unlock(achievementGameGod);
    if (isForce || WasTrainBeat()) Unlock(achievementGameTrain);
    bool allTorn = true;
    for (Document& d : GetDocuments()) {
        if (isForce || d.Destroyed) Unlock(d.DocumentObject->GetAchievementIndex());
        // Kept apart from isForce, so it reflects the documents alone. With no documents at all it
        // stays true.
        allTorn = allTorn && d.Destroyed;
    }
    if (isForce || allTorn) Unlock(achievementAllDocumentsIndex);
    // An item that cannot spawn is a unique one already picked up or held. Repeatable items can
    // always spawn, so without isForce they are not unlocked here but when they are added.
    for (const ItemObject* item : items)
        if (isForce || !item->CanSpawn()) Unlock(item->GetAchievementIndex());
    const int hats = GetAmountOfHatsCollected();
    if (isForce || hats >= 1) Unlock(achievementFirstHatIndex);
    if (isForce || hats >= amountOfObtainableHats) Unlock(achievementAllHatsIndex);
    // Reads the cached count without reloading it, which is what lets InventoryAddItem check a new
    // heart before storing it.
    if (isForce || inventoryHeartContainers >= heartsMax) Unlock(achievementAllHeartsIndex);
}

void PlayerManager::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(currentHealth);
    hasher.AddBool(dead);
    hasher.AddFloat(danger);
    hasher.AddInt(timeBuffer);
    for (const Inventory& inventory : inventories) {
        // The size goes in first so that the lists {a, b}, {c} and {a}, {b, c} feed different
        // sequences to the hash.
        hasher.AddU64(inventory.items.size());
        // Items are hashed by Index because their addresses can differ from run to run.
        for (const ItemObject* item : inventory.items) hasher.Add(item->Index);
        hasher.Add(inventory.GetEquippedItem() ? inventory.GetEquippedItem()->Index : std::string_view());
    }
}

}  // namespace player::progress
