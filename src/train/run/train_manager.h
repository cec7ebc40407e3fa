#pragma once
// TrainManager: the train run. One instance for the whole game (in the
// managers' scene, so its state survives every car's load); it holds the
// run's state (car, loop, kills, trinkets) and answers every question the
// rest of the game asks about the train, through the train seams.
//
// Every random draw of a run goes through Draw() and the seeded
// re-initialisation hook ReseedForDaily(), so a seed fixes a whole run; in a
// daily run the day's seed is raised before each seeded draw there.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/link.h"
#include "core/base/singleton.h"
#include "core/seams/train_run.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "engine/time/routine.h"
#include "train/run/daily_date.h"
#include "train/run/daily_services.h"
#include "train/run/daily_status_line.h"
#include "train/run/ticket_shop_item.h"
#include "ui/dialogue/dialogue.h"

namespace combat::life {
class LifeBase;
}  // namespace combat::life

namespace player::progress {
class ItemObject;
}  // namespace player::progress

namespace train::trinkets {
class TrinketPedestalController;
}  // namespace train::trinkets

namespace train::run {

class TrainConfigLoaderController;
class TrainMapObject;

class TrainManager : public core::base::Singleton<TrainManager>,
                     public core::seams::TrainMode,
                     public core::seams::TrainRules,
                     public core::seams::TrainPresence,
                     public core::seams::PlayerTrinkets,
                     public core::seams::TrainRunResults {
    SPROUT_COMPONENT(TrainManager)
public:
    using TrinketObject = player::progress::TrinketObject;
    using EliteObject = player::progress::EliteObject;
    using Loadout = std::vector<const EliteObject*>;

    enum class DailyStatusType { Started = 0, NotAttempted = 1, FailedNetwork = 2, FailedSteam = 3,
                                 FailedSteamLeaderboard = 4, FailedAlreadyDone = 5 };

    // --- settings ---
    std::vector<const core::hub::MapObject*> maps;  // the cars in riding order
    std::vector<const TrinketObject*> trinkets;
    std::vector<const EliteObject*> elites;
    const engine::Template* darkGorbelBoyPrefab = nullptr;
    std::vector<const engine::Template*> allEnemies;  // enemy choices from the second pass on
    std::vector<const engine::Template*> npcPrefabs;
    std::vector<TicketShopItem> ticketShopItems;
    std::string ConductorNameTerm;
    const engine::render::Sprite* ConductorPortrait = nullptr;
    const engine::render::Sprite* ConductorPattern = nullptr;
    ui::dialogue::Dialogue noFoodDialogue;
    std::string dailyStatusFailInternetTerm, dailyStatusFailSteamTerm, dailyStatusFailLeaderboardTerm,
        dailyStatusFailRepeatTerm, dailyStatusSuccessfulTerm;
    float displayTrinketTime = 2.5f;
    std::int32_t explosiveKegPercentageChance = 50;
    std::int32_t lighterPercentageChance = 50;
    std::int32_t plasticFangsPercentageChance = 50;
    std::int32_t riotShieldPercentageChance = 50;
    std::int32_t carePackagePercentageChance = 50;
    std::int32_t plasticFangsHealAmount = 2;
    std::int32_t carePackageHealAmount = 2;
    std::int32_t darkGorbelBoySpawnChance = 5;
    float coffeeSpeedMultiplier = 1.5f;
    std::int32_t bullHornsDamage = 6;
    float bullHornsKnockback = 18;
    const player::progress::ItemObject* dailyItemObject = nullptr;
    const TrinketObject* acidTrinketObject = nullptr;
    const TrinketObject* explosiveKegTrinketObject = nullptr;
    const TrinketObject* fairyWingsTrinketObject = nullptr;
    const TrinketObject* lighterTrinketObject = nullptr;
    const TrinketObject* plasticFangsTrinketObject = nullptr;
    const TrinketObject* riotShieldTrinketObject = nullptr;
    const TrinketObject* carePackageTrinketObject = nullptr;
    const TrinketObject* coffeeTrinketObject = nullptr;
    const TrinketObject* sawbladeTrinketObject = nullptr;
    const TrinketObject* bullHornsTrinketObject = nullptr;
    const TrinketObject* armedDroneTrinketObject = nullptr;
    const engine::Template* dialoguePopupPrefab = nullptr;

    // --- run state ---
    bool inTrain = false;
    std::int32_t level = 0;
    std::int32_t loop = 0;
    std::int32_t kills = 0;
    bool darkGorbelBoySpawned = false;
    std::vector<const TrinketObject*> trinketPool;
    std::vector<const TrinketObject*> heldTrinkets;
    const TrinketObject* displayTrinket = nullptr;
    const player::progress::ItemObject* displayItem = nullptr;
    std::int32_t displayCost = 0;
    float displayTrinketTimer = 0;
    engine::Ref<TrainConfigLoaderController> currentTrainConfigLoaderController;
    std::string dailyStatusQueue;
    core::base::Link<DailyStatusLine> dailyStatusController;
    bool dailyV2Run = false;
    std::string dailyV2LeaderboardName;
    std::int32_t dailyV2Seed = 0;
    bool fetchingDailyV2Information = false, downloadedDailyV2Information = false;
    DailyDateTime internetDateTime;
    bool fetchingInternetDateTime = false, downloadedInternetDateTime = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // --- run structure ---
    void SetInTrain(bool value);
    bool GetInTrain() const { return inTrain; }
    bool GetAttemptedTrain() const;
    // The next car's map; moves the run on (after the last car: the first, one loop more).
    const core::hub::MapObject* GetNextLevel() override;
    std::int32_t GetLoop() const override { return loop; }
    std::int32_t GetCar() const { return level; }
    std::int32_t GetKills() const override { return kills; }
    void IncrementKills() { ++kills; }
    bool GetCarClear() const;
    void ConnectTrainConfigLoaderController(TrainConfigLoaderController* loader);
    // Shows a conductor's radio line unless another popup is current.
    void CreateRadioDialoguePopup(const ui::dialogue::Dialogue* dialogue);
    void RadioNoFood() { CreateRadioDialoguePopup(&noFoodDialogue); }
    // Reseeds the shared generator from the local date-time's ticks (low 32 bits).
    void SetRandomSeed();

    // --- trinkets ---
    void PickupTrinket(const TrinketObject* trinket);
    const std::vector<const TrinketObject*>& GetHeldTrinkets() const { return heldTrinkets; }
    bool Holds(const TrinketObject* trinket) const;
    // Takes one trinket of the pool at random; null when the pool is empty.
    const TrinketObject* GetRandomTrinketFromPool();
    void ReturnTrinketToPool(const TrinketObject* trinket);
    void SetDisplayTrinket(const TrinketObject* trinket, const player::progress::ItemObject* item, std::int32_t cost);
    const TrinketObject* GetDisplayTrinket() const { return displayTrinket; }
    const player::progress::ItemObject* GetDisplayItemObject() const { return displayItem; }
    std::int32_t GetDisplayCost() const { return displayCost; }
    // The next shop record a pedestal may offer, reserved for it; null when
    // none qualifies. The pedestal is held only as a weak handle.
    template <class Pedestal = train::trinkets::TrinketPedestalController>
    TicketShopItem* GetNextTicketShopItem(Pedestal* pedestal) {
        return GetNextTicketShopItemFor(engine::Ref<engine::Object>(pedestal));
    }
    TicketShopItem* GetNextTicketShopItemFor(engine::Ref<engine::Object> pedestal);

    // --- random choices ---
    const engine::Template* GetRandomEnemyPrefab();
    const engine::Template* GetRandomNPCPrefab();
    const engine::Template* RollForDarkGorbelBoy();
    Loadout GetEliteLoadout(bool boss) override;
    Loadout GetBossSpawnEliteLoadout() override;
    // One chance draw: 0..100 inclusive, fires when the draw is <= chance.
    bool RandomChance(std::int32_t chance) const;
    // The one integer draw of the run, [min, max).
    int Draw(int min, int max) const;
    // In a daily run: the next seed and a re-initialised generator. Nothing otherwise.
    void ReseedForDaily();
    void SetDailyV2Seed() { ReseedForDaily(); }

    // --- rule queries (false outside a run) ---
    bool HasAcidTrinket() const { return inTrain && Holds(acidTrinketObject); }
    bool HasFairyWings() const { return inTrain && Holds(fairyWingsTrinketObject); }
    bool HasCoffee() const { return inTrain && Holds(coffeeTrinketObject); }
    bool HasSawblade() const { return inTrain && Holds(sawbladeTrinketObject); }
    bool HasBullHorns() const { return inTrain && Holds(bullHornsTrinketObject); }
    bool HasArmedDrone() const { return inTrain && Holds(armedDroneTrinketObject); }
    bool ShouldEnemyExplode(const combat::life::LifeBase* enemy);
    bool ShouldPlayerGetCarePackage() const;
    std::int32_t GetPlasticFangsHealAmount() const { return plasticFangsHealAmount; }
    std::int32_t GetCarePackageHealAmount() const { return carePackageHealAmount; }
    std::int32_t GetBullHornsDamageModified() const;
    const TrinketObject* GetTrinketObject(core::seams::TrainTrinket which) const;

    // --- daily challenge ---
    // The day's leaderboard name and seed from the internet date (timed
    // steps). Counts as downloaded only when this fetch got a date.
    void FetchDailyV2Information();
    bool HasDownloadedDailyV2Information() const { return downloadedDailyV2Information; }
    bool IsFetchingDailyV2Information() const { return fetchingDailyV2Information; }
    void FetchInternetDateTime();
    const DailyDateTime& GetInternetDateTime() const { return internetDateTime; }
    bool HasDownloadedInternetDateTime() const { return downloadedInternetDateTime; }
    bool IsFetchingInternetDateTime() const { return fetchingInternetDateTime; }
    // Called when a run starts: the first rule that applies decides.
    DailyStatusType AttemptStartDailyV2();
    bool HasDoneDailyV2Today() const;
    bool DoingDailyV2() const { return dailyV2Run; }
    // The daily run's score has been posted (once per run).
    bool HasPostedDailyScore() const { return dailyV2Run && dailyScorePosted_; }
    const std::string& GetDailyV2LeaderboardName() const { return dailyV2LeaderboardName; }
    std::int32_t GetDailyV2Seed() const { return dailyV2Seed; }
    bool IsContestToday() const;
    // Month + "/" + day of the internet date; empty without the day's information.
    std::string GetDate() const;
    // The platform is "steam", connected, and the day's information is in:
    // only then the shop offers the entry item.
    bool DailyChallengeOpen() const;
    // The status term that belongs to an attempt's result (empty for NotAttempted).
    const std::string& GetDailyStatusTerm(DailyStatusType status) const;
    void DisplayDailyStatus(const std::string& term) override;
    void ConnectDailyStatusController(DailyStatusLine* line) { dailyStatusController.Set(line); }
    // What the daily challenge asks of the world outside (null: the game's own).
    static void SetDailyServices(DailyServices* services);
    static DailyServices& Services();
    static void SetDailyRunObserver(DailyRunObserver* observer);

    // --- TrainMode ---
    bool IsTrainMode() const override { return inTrain; }
    bool IsTrainCar(const core::hub::MapObject* map) const override;
    void SetCurrentMap(const core::hub::MapObject* map, bool isTrainCar) override;
    void ClearDisplayedTrinket() override { SetDisplayTrinket(nullptr, nullptr, 0); }
    bool IsDailyRunActive() const override { return dailyV2Run; }
    void FetchDailyChallenge() override;
    void ShowRadioDialogue(const core::hub::MapObject* map) override;
    bool ShouldGetCarePackage() const override;
    void GiveCarePackage() override;
    bool IsRoomClear(const engine::GameObject* configLoader) const override;

    // --- TrainRules ---
    bool IsInTrain() const override { return inTrain; }
    bool ShouldPlayerSkipDamage() override;
    bool ShouldEnemyCombust() override;
    bool ShouldPlayerHeal() override;
    int GetPlasticFangsHeal() const override { return plasticFangsHealAmount; }
    bool ShouldEnemyExplode() override;
    void AddKill() override { IncrementKills(); }
    void ShowNoFoodDialogue() override { RadioNoFood(); }
    const TrinketObject* GetTrinket(core::seams::TrainTrinket which) const override { return GetTrinketObject(which); }

    // --- TrainPresence ---
    void SetPlayerNotInTrain() override { SetInTrain(false); }

    // --- PlayerTrinkets ---
    bool Has(core::seams::PlayerTrinket trinket) const override;
    float GetCoffeeSpeedMultiplier() const override { return coffeeSpeedMultiplier; }
    int GetBullHornsDamage() const override { return bullHornsDamage; }  // the player applies the modifier
    float GetBullHornsKnockback() const override { return bullHornsKnockback; }

    // --- TrainRunResults ---
    int GetLevel() const override { return level; }
    void SubmitDailyScore(int kills, std::function<void()> submitted) override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<TrainManager>& t);

private:
    void Connect();
    void Disconnect();
    void BuildPool();
    // Logs once per kind that a random pick found its list empty.
    void LogEmptyOnce(const char* what, bool& logged);
    engine::Routine FetchDailyV2Steps();
    void ForgetDailyV2Information();
    engine::Routine FetchInternetDateTimeSteps();
    // Reads the time service's document; false (logged) when it cannot be read.
    bool ReadTimeDocument(const std::string& body, const std::string& key);
    std::uint64_t dailyStatusQueuedFrame_ = 0;
    bool dailyScorePosted_ = false;
    bool loggedNoEnemies_ = false, loggedNoNpcs_ = false, loggedNoElites_ = false, loggedNoCars_ = false,
         loggedNoTrinkets_ = false;
};

}  // namespace train::run
