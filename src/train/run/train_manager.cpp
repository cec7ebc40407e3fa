/*
 * Runs the train mode: the sequence of cars, the trinkets held and still on offer, the random
 * picks and the daily challenge. SetCurrentMap drives it by entering or leaving the train, which
 * starts or resets the run's state. Other modules reach it through the five seams connected in
 * Awake. The daily challenge is fetched ahead by two routines that wait on each other through
 * flags, and is started only on entering the train. In a daily run the picks reseed the shared
 * generator from the day's seed, so the order of those calls is part of the result.
 */
#include "train/run/train_manager.h"

#include <algorithm>

#include "combat/life/enemy_base.h"
#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/type_info.h"
#include "engine/prefs/prefs.h"
#include "persistence/static_data/remote_address.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/clock.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/character/player_controller.h"
#include "player/progress/elite_object.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_config_loader_controller.h"
#include "train/run/train_map_object.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "ui/options/options_manager.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(TrainManager, engine::Component)

namespace {
constexpr const char* kAttemptedTrainKey = "attempted_train";
// Holds the leaderboard name of the last daily run started on this device, which is how a repeat
// on the same day is recognised.
constexpr const char* kLastDailyKey = "last_daily_leaderboard_name";
constexpr const char* kSteam = "steam";

// Null means the game's own services are used.
DailyServices* installedServices = nullptr;
DailyRunObserver* dailyObserver = nullptr;

// May be null when no save store is connected, so callers check it.
core::seams::SaveStore* Store() { return core::base::Seam<core::seams::SaveStore>::Get(); }

void Log(const std::string& line) {
    diagnostics::logging::DebugPlus::Log(line, diagnostics::logging::LogTypeGame::Gameplay);
}
}  // namespace

void TrainManager::Describe(engine::TypeBuilder<TrainManager>& t) {
    t.Field("maps", &TrainManager::maps)
        .Field("trinkets", &TrainManager::trinkets)
        .Field("elites", &TrainManager::elites)
        .Field("darkGorbelBoyPrefab", &TrainManager::darkGorbelBoyPrefab)
        .Field("allEnemies", &TrainManager::allEnemies)
        .Field("npcPrefabs", &TrainManager::npcPrefabs)
        .Field("ticketShopItems", &TrainManager::ticketShopItems)
        .Field("ConductorNameTerm", &TrainManager::ConductorNameTerm)
        .Field("ConductorPortrait", &TrainManager::ConductorPortrait)
        .Field("ConductorPattern", &TrainManager::ConductorPattern)
        .Field("noFoodDialogue", &TrainManager::noFoodDialogue)
        .Field("dailyStatusFailInternetTerm", &TrainManager::dailyStatusFailInternetTerm)
        .Field("dailyStatusFailSteamTerm", &TrainManager::dailyStatusFailSteamTerm)
        .Field("dailyStatusFailLeaderboardTerm", &TrainManager::dailyStatusFailLeaderboardTerm)
        .Field("dailyStatusFailRepeatTerm", &TrainManager::dailyStatusFailRepeatTerm)
        .Field("dailyStatusSuccessfulTerm", &TrainManager::dailyStatusSuccessfulTerm)
        .Field("displayTrinketTime", &TrainManager::displayTrinketTime)
        .Field("explosiveKegPercentageChance", &TrainManager::explosiveKegPercentageChance)
        .Field("lighterPercentageChance", &TrainManager::lighterPercentageChance)
        .Field("plasticFangsPercentageChance", &TrainManager::plasticFangsPercentageChance)
        .Field("riotShieldPercentageChance", &TrainManager::riotShieldPercentageChance)
        .Field("carePackagePercentageChance", &TrainManager::carePackagePercentageChance)
        .Field("plasticFangsHealAmount", &TrainManager::plasticFangsHealAmount)
        .Field("carePackageHealAmount", &TrainManager::carePackageHealAmount)
        .Field("darkGorbelBoySpawnChance", &TrainManager::darkGorbelBoySpawnChance)
        .Field("coffeeSpeedMultiplier", &TrainManager::coffeeSpeedMultiplier)
        .Field("bullHornsDamage", &TrainManager::bullHornsDamage)
        .Field("bullHornsKnockback", &TrainManager::bullHornsKnockback)
        .Field("dailyItemObject", &TrainManager::dailyItemObject)
        .Field("acidTrinketObject", &TrainManager::acidTrinketObject)
        .Field("explosiveKegTrinketObject", &TrainManager::explosiveKegTrinketObject)
        .Field("fairyWingsTrinketObject", &TrainManager::fairyWingsTrinketObject)
        .Field("lighterTrinketObject", &TrainManager::lighterTrinketObject)
        .Field("plasticFangsTrinketObject", &TrainManager::plasticFangsTrinketObject)
        .Field("riotShieldTrinketObject", &TrainManager::riotShieldTrinketObject)
        .Field("carePackageTrinketObject", &TrainManager::carePackageTrinketObject)
        .Field("coffeeTrinketObject", &TrainManager::coffeeTrinketObject)
        .Field("sawbladeTrinketObject", &TrainManager::sawbladeTrinketObject)
        .Field("bullHornsTrinketObject", &TrainManager::bullHornsTrinketObject)
        .Field("armedDroneTrinketObject", &TrainManager::armedDroneTrinketObject)
        .Field("dialoguePopupPrefab", &TrainManager::dialoguePopupPrefab);
}

// A duplicate stops here and never connects, so it cannot take the seams over from the registered
// manager.
void TrainManager::Awake() {
    if (!RegisterSingleton()) return;
    trinketPool.reserve(trinkets.size());
    heldTrinkets.reserve(trinkets.size());
    Connect();
}

void TrainManager::OnDestroy() {
    // Only the registered instance lets go of the seams; a destroyed duplicate had connected
    // nothing.
    if (IsTheInstance()) Disconnect();
}

void TrainManager::Connect() {
    using namespace core::seams;
    core::base::Seam<TrainMode>::Connect(this);
    core::base::Seam<TrainRules>::Connect(this);
    core::base::Seam<TrainPresence>::Connect(this);
    core::base::Seam<PlayerTrinkets>::Connect(this);
    core::base::Seam<TrainRunResults>::Connect(this);
}

void TrainManager::Disconnect() {
    using namespace core::seams;
    core::base::Seam<TrainMode>::Disconnect(this);
    core::base::Seam<TrainRules>::Disconnect(this);
    core::base::Seam<TrainPresence>::Disconnect(this);
    core::base::Seam<PlayerTrinkets>::Disconnect(this);
    core::base::Seam<TrainRunResults>::Disconnect(this);
}

// A term queued in frame 100 survives that frame's Update and is shown or dropped in frame 101.
// The trinket display ends when its time is up, or at once when the game is paused.
void TrainManager::Update() {
    // A queued status term gets one frame for a status line to connect, then goes.
    if (!dailyStatusQueue.empty() && engine::Time::frameCount() > dailyStatusQueuedFrame_) {
        if (DailyStatusLine* line = dailyStatusController.Get()) line->DisplayStatus(dailyStatusQueue);
        dailyStatusQueue.clear();
    }
    if (displayTrinket || displayItem) {
        displayTrinketTimer -= engine::Time::deltaTime();
        core::hub::GameManager* game = core::hub::GameManager::Instance();
        const bool paused = game && game->GetPaused();
        if (paused || displayTrinketTimer <= 0) {
            displayTrinket = nullptr;
            displayItem = nullptr;
            displayTrinketTimer = 0;
        }
    }
}

// --- run structure ---

void TrainManager::SetInTrain(bool value) {
    if (value) {
        if (!inTrain) {
            // The daily attempt must come before BuildPool, since dailyV2Run decides whether
            // locked trinkets go into the pool.
            const std::string& term = GetDailyStatusTerm(AttemptStartDailyV2());
            if (!term.empty()) DisplayDailyStatus(term);
            BuildPool();
            inTrain = true;
        }
        if (core::seams::SaveStore* store = Store()) store->SetData(kAttemptedTrainKey, true, false);
        return;
    }
    inTrain = false;
    dailyV2Run = false;
    level = 0;
    loop = 0;
    kills = 0;
    darkGorbelBoySpawned = false;
    heldTrinkets.clear();
    currentTrainConfigLoaderController = nullptr;
}

// A daily run ignores unlocks, so its pool does not depend on the player's progress. Null entries
// are dropped here, which lets later code use the pool's pointers unchecked.
void TrainManager::BuildPool() {
    trinketPool.clear();
    for (const TrinketObject* trinket : trinkets)
        if (trinket && (dailyV2Run || trinket->GetUnlocked())) trinketPool.push_back(trinket);
}

bool TrainManager::GetAttemptedTrain() const {
    core::seams::SaveStore* store = Store();
    return store && store->GetData(kAttemptedTrainKey, false, false);
}

// Advances first and then reads. With 5 maps, level 3 becomes 4 and returns maps[4]; the next call
// reaches 5, goes back to level 0 and raises loop by one. From a fresh run the first call
// therefore returns maps[1]. An empty list changes neither counter.
const core::hub::MapObject* TrainManager::GetNextLevel() {
    if (maps.empty()) {
        LogEmptyOnce("cars (maps)", loggedNoCars_);
        return nullptr;
    }
    ++level;
    if (level >= static_cast<std::int32_t>(maps.size())) {
        level = 0;
        ++loop;
    }
    return maps[static_cast<size_t>(level)];
}

// A live loader decides alone. Without one, the car is clear unless the game reports a boss.
bool TrainManager::GetCarClear() const {
    if (const TrainConfigLoaderController* loader = currentTrainConfigLoaderController.Get()) return loader->GetRoomClear();
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    return !game || !game->GetBoss();
}

void TrainManager::ConnectTrainConfigLoaderController(TrainConfigLoaderController* loader) {
    currentTrainConfigLoaderController = loader;
}

// Never replaces a popup that is already open. The new popup is fetched back through the game and
// checked for its type, because only a dialogue popup can be set up with the line.
void TrainManager::CreateRadioDialoguePopup(const ui::dialogue::Dialogue* dialogue) {
    if (!dialogue || dialogue->Index.empty()) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || game->GetCurrentPopup()) return;
    if (!dialoguePopupPrefab) {
        Log("train: no dialogue popup template for the radio line \"" + dialogue->Index + "\"");
        return;
    }
    if (!game->CreatePopup(dialoguePopupPrefab, {}, {}, false)) return;
    auto* popup = dynamic_cast<ui::dialogue::DialoguePopupController*>(game->GetCurrentPopup());
    if (!popup) {
        Log("train: template \"" + dialoguePopupPrefab->name() + "\" is not a dialogue popup");
        // The popup was already opened by CreatePopup, so one of the wrong type has to be taken
        // down again.
        game->LosePopup();
        return;
    }
    const std::string name =
        ConductorNameTerm.empty() ? std::string() : engine::i18n::Localization::Main().Translate(ConductorNameTerm);
    popup->Setup(*dialogue, name, ConductorPortrait, ConductorPattern, false);
}

// Takes the low 32 bits of the clock's ticks, so the draws that follow differ from one call to the
// next.
void TrainManager::SetRandomSeed() {
    engine::Random::Shared().InitState(static_cast<std::uint32_t>(engine::Clock::LocalTicks() & 0xFFFFFFFFu));
}

// --- trinkets ---

bool TrainManager::Holds(const TrinketObject* trinket) const {
    return trinket && std::find(heldTrinkets.begin(), heldTrinkets.end(), trinket) != heldTrinkets.end();
}

// No check for duplicates: a second pickup adds a second entry, which makes no difference to
// Holds.
void TrainManager::PickupTrinket(const TrinketObject* trinket) {
    if (!trinket) return;
    heldTrinkets.push_back(trinket);
    if (player::character::PlayerController* player = player::character::PlayerController::Connected())
        player->RefreshVisuals();
}

// Drawing takes the trinket out of the pool, so it is not offered again unless ReturnTrinketToPool
// puts it back. An empty pool returns before the reseed and leaves the daily seed where it was.
const TrainManager::TrinketObject* TrainManager::GetRandomTrinketFromPool() {
    if (trinketPool.empty()) {  // a room with more pedestals than trinkets left: that one stays empty
        LogEmptyOnce("trinkets (the run's pool)", loggedNoTrinkets_);
        return nullptr;
    }
    ReseedForDaily();
    const int i = Draw(0, static_cast<int>(trinketPool.size()));
    const TrinketObject* trinket = trinketPool[static_cast<size_t>(i)];
    // Erasing keeps the order of the rest. The same seed picks by index, so a changed order would
    // give a different trinket.
    trinketPool.erase(trinketPool.begin() + i);
    return trinket;
}

// Goes to the end of the pool, not to its old place, and is not checked for being there already.
void TrainManager::ReturnTrinketToPool(const TrinketObject* trinket) {
    if (trinket) trinketPool.push_back(trinket);
}

void TrainManager::SetDisplayTrinket(const TrinketObject* trinket, const player::progress::ItemObject* item,
                                     std::int32_t cost) {
    displayTrinket = trinket;
    displayItem = item;
    displayCost = cost;
    // Passing neither a trinket nor an item ends the display at once.
    displayTrinketTimer = (trinket || item) ? displayTrinketTime : 0;
}

// Hands out the first free offer that qualifies and reserves it for the pedestal before returning.
// The result points into the manager's own list, so the reservation is seen by the next call,
// which then moves on to a later offer.
TicketShopItem* TrainManager::GetNextTicketShopItemFor(engine::Ref<engine::Object> pedestal) {
    player::progress::PlayerManager* player = player::progress::PlayerManager::Instance();
    for (TicketShopItem& record : ticketShopItems) {
        if (record.IsReserved()) continue;
        bool qualifies = false;
        const player::progress::ItemObject* item = record.ItemObject;
        // An offer with an item that cannot spawn falls through to its trinket, if it has one. The
        // daily item has further conditions: the challenge must be open and the player must not
        // carry the item already.
        if (item && item->CanSpawn()) {
            qualifies = item != dailyItemObject ||
                        (DailyChallengeOpen() && player && !player->InventoryContainsItem(item));
        } else {
            qualifies = record.TrinketObject && !record.TrinketObject->GetUnlocked();
        }
        if (!qualifies) continue;
        record.currentTrinketPedestalController = pedestal;
        return &record;
    }
    return nullptr;
}

// --- random choices ---

int TrainManager::Draw(int min, int max) const { return engine::Random::Shared().RangeInt(min, max); }

// Gives each daily pick a seed of its own, so draws made in between by other rules do not shift
// it. For 2026-12-01 the day's seed is 1212026, and one step from there gives 1212027. Adding,
// removing or reordering calls changes every later pick of the run.
void TrainManager::ReseedForDaily() {
    if (!dailyV2Run) return;
    dailyV2Seed = NextDailySeed(dailyV2Seed);
    engine::Random::Shared().InitState(static_cast<std::uint32_t>(dailyV2Seed));
}

// The draw is 0 to 100 inclusive: a chance of 100 always passes, and 50 passes on 51 of the 101
// values.
bool TrainManager::RandomChance(std::int32_t chance) const { return Draw(0, 101) <= chance; }

// The caller owns the flag, so each list is reported once on its own account instead of at every
// pick.
void TrainManager::LogEmptyOnce(const char* what, bool& logged) {
    if (logged) return;
    logged = true;
    engine::log::Warning(std::string("train: nothing to pick, the list of ") + what + " is empty");
}

const engine::Template* TrainManager::GetRandomEnemyPrefab() {
    if (allEnemies.empty()) {
        LogEmptyOnce("enemies (allEnemies)", loggedNoEnemies_);
        return nullptr;
    }
    // The reseed stands right before the draw, so in a daily run the pick depends only on the
    // seed's current step and the list.
    ReseedForDaily();
    return allEnemies[static_cast<size_t>(Draw(0, static_cast<int>(allEnemies.size())))];
}

const engine::Template* TrainManager::GetRandomNPCPrefab() {
    if (npcPrefabs.empty()) {
        LogEmptyOnce("NPCs (npcPrefabs)", loggedNoNpcs_);
        return nullptr;
    }
    ReseedForDaily();
    return npcPrefabs[static_cast<size_t>(Draw(0, static_cast<int>(npcPrefabs.size())))];
}

// At most one hit per run; leaving the train clears the flag. Once it is set, the call returns
// before the reseed and no longer moves the daily seed.
const engine::Template* TrainManager::RollForDarkGorbelBoy() {
    if (darkGorbelBoySpawned) return nullptr;
    ReseedForDaily();
    if (!RandomChance(darkGorbelBoySpawnChance)) return nullptr;
    // Set on the hit itself, so a missing template still uses up the run's one appearance and the
    // caller falls back to an ordinary enemy.
    darkGorbelBoySpawned = true;
    return darkGorbelBoyPrefab;
}

// One round per loop: every round but the last surely adds an elite, and the last adds one on a
// draw of 50 or less, or always for a boss. In loop 3 an ordinary enemy gets two or three, a boss
// three, as far as the list reaches. Loop 0 gives none.
TrainManager::Loadout TrainManager::GetEliteLoadout(bool boss) {
    Loadout chosen;
    if (!inTrain) return chosen;
    // Works on a copy, since chosen entries are erased to keep one from being picked twice and the
    // authored list must stay whole.
    Loadout candidates = elites;
    candidates.erase(std::remove(candidates.begin(), candidates.end(), nullptr), candidates.end());
    if (candidates.empty() && loop > 0) LogEmptyOnce("elites", loggedNoElites_);
    for (std::int32_t i = 0; i < loop; ++i) {
        // Stands before the empty check, so rounds without candidates still move the daily seed on
        // by one.
        ReseedForDaily();
        if (candidates.empty()) continue;
        const bool take = i == loop - 1 ? Draw(0, 101) <= 50 : true;
        if (!take && !boss) continue;
        ReseedForDaily();
        const int pick = Draw(0, static_cast<int>(candidates.size()));
        chosen.push_back(candidates[static_cast<size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    return chosen;
}

// At most one elite, whatever the loop. The first reseed happens even in loop 0, where the
// condition then stops before drawing.
TrainManager::Loadout TrainManager::GetBossSpawnEliteLoadout() {
    Loadout chosen;
    if (!inTrain) return chosen;
    ReseedForDaily();
    if (loop > 0 && Draw(0, 101) <= 50) {
        if (elites.empty()) {
            LogEmptyOnce("elites", loggedNoElites_);
            return chosen;
        }
        ReseedForDaily();
        // Null entries are not filtered out beforehand here; drawing one gives an empty loadout.
        if (const EliteObject* elite = elites[static_cast<size_t>(Draw(0, static_cast<int>(elites.size())))])
            chosen.push_back(elite);
    }
    return chosen;
}

// --- rule queries ---

bool TrainManager::ShouldEnemyExplode(const combat::life::LifeBase* enemy) {
    const auto* e = dynamic_cast<const combat::life::EnemyBase*>(enemy);
    if (!inTrain || !e || !Holds(explosiveKegTrinketObject) || e->GetBoss()) return false;
    return RandomChance(explosiveKegPercentageChance);
}

bool TrainManager::ShouldEnemyExplode() {
    // The caller has checked that the dying enemy is no boss.
    return inTrain && Holds(explosiveKegTrinketObject) && RandomChance(explosiveKegPercentageChance);
}

bool TrainManager::ShouldEnemyCombust() {
    return inTrain && Holds(lighterTrinketObject) && RandomChance(lighterPercentageChance);
}

// Healing needs a connected, living player; without one no chance is drawn.
bool TrainManager::ShouldPlayerHeal() {
    if (!inTrain || !Holds(plasticFangsTrinketObject)) return false;
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    core::seams::PlayerCharacter* player = pm ? pm->GetConnectedPlayer() : nullptr;
    if (!player || player->IsDead()) return false;
    return RandomChance(plasticFangsPercentageChance);
}

bool TrainManager::ShouldPlayerSkipDamage() {
    return inTrain && Holds(riotShieldTrinketObject) && RandomChance(riotShieldPercentageChance);
}

bool TrainManager::ShouldPlayerGetCarePackage() const {
    return inTrain && Holds(carePackageTrinketObject) && RandomChance(carePackagePercentageChance);
}

// A daily run uses a fixed modifier of 2 in place of the player's own setting, so a base damage of
// 10 gives 20. Outside it, a missing options manager leaves the damage unchanged.
std::int32_t TrainManager::GetBullHornsDamageModified() const {
    const ui::options::OptionsManager* options = ui::options::OptionsManager::Instance();
    const int modifier = dailyV2Run ? 2 : (options ? options->GetDamageModifier() : 1);
    return bullHornsDamage * modifier;
}

const TrainManager::TrinketObject* TrainManager::GetTrinketObject(core::seams::TrainTrinket which) const {
    using core::seams::TrainTrinket;
    switch (which) {
        case TrainTrinket::RiotShield: return riotShieldTrinketObject;
        case TrainTrinket::Lighter: return lighterTrinketObject;
        case TrainTrinket::PlasticFangs: return plasticFangsTrinketObject;
        case TrainTrinket::ExplosiveKeg: return explosiveKegTrinketObject;
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

bool TrainManager::Has(core::seams::PlayerTrinket trinket) const {
    using core::seams::PlayerTrinket;
    switch (trinket) {
        case PlayerTrinket::Coffee: return HasCoffee();
        case PlayerTrinket::FairyWings: return HasFairyWings();
        case PlayerTrinket::BullHorns: return HasBullHorns();
        case PlayerTrinket::Sawblade: return HasSawblade();
        case PlayerTrinket::ArmedDrone: return HasArmedDrone();
        case PlayerTrinket::Acid: return HasAcidTrinket();
    }
    return false;
}

// --- daily challenge ---

void TrainManager::SetDailyServices(DailyServices* services) { installedServices = services; }

DailyServices& TrainManager::Services() { return installedServices ? *installedServices : GameDailyServices(); }

// Not owned either; null turns the reports off.
void TrainManager::SetDailyRunObserver(DailyRunObserver* observer) { dailyObserver = observer; }

// Starts a fetch unless one is under way. During a daily run it returns early, because the run
// still needs its board name and seed for the score and the picks.
void TrainManager::FetchDailyV2Information() {
    if (fetchingDailyV2Information) return;
    DailyServices& services = Services();
    if (dailyV2Run) {
        engine::log::Info("Not gonna fetch daily info since we don't need it!");
        return;
    }
    if (services.GetPlatform() != kSteam || services.StaticDataOffline() || !services.ConnectedToPlatform()) {
        engine::log::Info("Not gonna fetch daily info since we don't need it!");
        // A fetch that cannot happen is a fetch that got no date: the day
        // known before (maybe yesterday) is not used again.
        ForgetDailyV2Information();
        return;
    }
    engine::log::Info("Fetching daily info!");
    // Both flags are set before the routine starts: the first turns away a second call, the second
    // keeps the former day from being used while the new one is loading.
    fetchingDailyV2Information = true;
    downloadedDailyV2Information = false;
    StartRoutine(FetchDailyV2Steps());
}

// Waits for the time document, then turns its date into the board name and seed. Every way out
// must clear fetchingDailyV2Information, or no later fetch could start.
engine::Routine TrainManager::FetchDailyV2Steps() {
    DailyServices& services = Services();
    if (services.StaticDataOffline()) {
        engine::log::Warning("Can't fetch daily information since the user is currently offline!");
        fetchingDailyV2Information = false;
        co_return;
    }
    // A time request already running is joined instead of starting a second one.
    if (!fetchingInternetDateTime) FetchInternetDateTime();
    while (fetchingInternetDateTime) co_await engine::NextFrame();
    // Only this fetch's date names the day: a failure never leaves yesterday's
    // name and seed in use.
    const bool gotDate = downloadedInternetDateTime;
    if (gotDate) {
        dailyV2LeaderboardName = DailyLeaderboardName(internetDateTime);
        dailyV2Seed = DailySeed(internetDateTime);
    } else {
        ForgetDailyV2Information();
    }
    if (services.ConnectedToPlatform()) {
        if (gotDate && !dailyV2LeaderboardName.empty()) {
            // This only asks for the board. Whether it has arrived is checked in
            // AttemptStartDailyV2, by comparing the current board's name.
            services.RefreshLeaderboard(dailyV2LeaderboardName);
            downloadedDailyV2Information = true;
        }
    } else {
        engine::log::Warning("Can't fetch daily information due to a lack of connection to the platform!");
    }
    fetchingDailyV2Information = false;
}

// The three values are dropped together, so no name or seed remains without a day that was really
// fetched.
void TrainManager::ForgetDailyV2Information() {
    downloadedDailyV2Information = false;
    dailyV2LeaderboardName.clear();
    dailyV2Seed = 0;
}

void TrainManager::FetchInternetDateTime() {
    // Set before StartRoutine: a routine that ended at once would clear the flag, and setting it
    // afterwards would leave the daily fetch waiting forever.
    fetchingInternetDateTime = true;
    downloadedInternetDateTime = false;
    StartRoutine(FetchInternetDateTimeSteps());
}

// Asks the static data for the address and the key, polls the request once per frame and stores
// the result. Each exit clears fetchingInternetDateTime, because FetchDailyV2Steps waits on it.
engine::Routine TrainManager::FetchInternetDateTimeSteps() {
    DailyServices& services = Services();
    if (services.StaticDataOffline()) {
        engine::log::Warning("Can't fetch internet time since the user is currently offline!");
        fetchingInternetDateTime = false;
        co_return;
    }
    const std::string url = services.GetStaticData("time_api_json_url", "");
    const std::string key = services.GetStaticData("time_api_datetime_key", "");
    if (url.empty() || key.empty()) {
        engine::log::Warning(
            "To fetch internet date time, you need to have \"time_api_json_url\" and \"time_api_datetime_key\" in "
            "your static data!");
        fetchingInternetDateTime = false;
        co_return;
    }
    services.StartTimeRequest(url);
    std::string answer;
    DailyServices::RequestState state;
    while ((state = services.PollTimeRequest(answer)) == DailyServices::RequestState::Pending)
        co_await engine::NextFrame();
    if (state == DailyServices::RequestState::Failed) {
        engine::log::Warning("Failed to fetch internet date time... Web request returned this error: \"" + answer +
                             "\".");
    } else {
        // Logs only what follows the last slash, or the whole text when there is none.
        const size_t slash = url.find_last_of('/');
        engine::log::Info("Downloaded \"" + url.substr(slash == std::string::npos ? 0 : slash + 1) +
                          "\"! Fetching date time from it...");
        downloadedInternetDateTime = ReadTimeDocument(answer, key);
        if (!downloadedInternetDateTime) engine::log::Warning("Something went wrong reading and parsing the datetime.");
    }
    // Released after success and failure alike; the answer is already held in a local string by
    // then.
    services.ReleaseTimeRequest();
    fetchingInternetDateTime = false;
}

// Looks for the key at the document's top level only, and its value must be a string. The size is
// checked here as well, since installed services need not apply the game's own limit.
bool TrainManager::ReadTimeDocument(const std::string& body, const std::string& key) {
    if (body.size() > persistence::static_data::kMaxTimeDocumentBody) return false;
    std::optional<nlohmann::json> doc = persistence::static_data::ParseBoundedJson(body);
    if (!doc || !doc->is_object()) return false;
    auto it = doc->find(key);
    if (it == doc->end() || !it->is_string()) return false;
    // Parsed into a local first, so a failed read leaves the previous internetDateTime untouched.
    DailyDateTime parsed;
    if (!ParseDailyDateTime(it->get_ref<const std::string&>(), parsed)) return false;
    internetDateTime = parsed;
    return true;
}

// Goes through the conditions in order, and the first that fails names the result. Only a started
// run consumes the daily item, so a failed attempt leaves it in the inventory.
TrainManager::DailyStatusType TrainManager::AttemptStartDailyV2() {
    using diagnostics::logging::DebugPlus;
    using diagnostics::logging::LogTypeGame;
    // Must be cleared first: HasDoneDailyV2Today answers true while a daily run is on, which would
    // refuse the start.
    dailyV2Run = false;
    DailyServices& services = Services();
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    DailyStatusType result = DailyStatusType::Started;
    const char* line = "Daily v2 attempt started!";
    if (!dailyItemObject || !pm || !pm->InventoryContainsItem(dailyItemObject)) {
        result = DailyStatusType::NotAttempted;
        line = "Daily attempt failed due to it not being attempted.";
    } else if (services.GetPlatform() != kSteam || !services.ConnectedToPlatform()) {
        result = DailyStatusType::FailedSteam;
        line = "Daily attempt failed due to a failure connecting to Steam.";
    } else if (!downloadedDailyV2Information) {
        result = DailyStatusType::FailedNetwork;
        line = "Daily attempt failed due to a failure connecting to the internet.";
    } else if (services.GetCurrentLeaderboardName() != dailyV2LeaderboardName) {
        result = DailyStatusType::FailedSteamLeaderboard;
        line = "Daily attempt failed due to a failure downloading the leaderboard.";
    } else if (HasDoneDailyV2Today()) {
        result = DailyStatusType::FailedAlreadyDone;
        line = "Daily attempt failed due to it already being done.";
    }
    DebugPlus::Log(line, LogTypeGame::System, this);
    if (result != DailyStatusType::Started) return result;
    // pm is not null here, since a missing player manager gave NotAttempted above.
    pm->InventoryRemoveItem(dailyItemObject);
    dailyV2Run = true;
    dailyScorePosted_ = false;
    // Written at the start and not at the score, so a run that is abandoned also uses up the day.
    engine::Prefs::SetString(kLastDailyKey, dailyV2LeaderboardName);
    if (dailyObserver) dailyObserver->OnDailyRunStarted(dailyV2LeaderboardName, dailyV2Seed);
    return result;
}

// Answers true when in doubt: during a daily run, or with no day known. The fallback "null" never
// equals a board name, as those begin with "DAILY_".
bool TrainManager::HasDoneDailyV2Today() const {
    if (dailyV2Run || !downloadedDailyV2Information) return true;
    return engine::Prefs::GetString(kLastDailyKey, "null") == dailyV2LeaderboardName;
}

// With no contest set and no day known, the two sides hold different placeholder texts, so the
// answer is false.
bool TrainManager::IsContestToday() const {
    const std::string contest = Services().GetStaticData("event_contest_daily_leaderboard", "null");
    return contest == (downloadedDailyV2Information ? dailyV2LeaderboardName : std::string("failedToGetLeaderboardOops"));
}

// Month and day without leading zeros, such as "12/1"; empty until a day has been fetched.
std::string TrainManager::GetDate() const {
    if (!downloadedDailyV2Information) return {};
    return std::to_string(internetDateTime.month) + "/" + std::to_string(internetDateTime.day);
}

// Asks the platform afresh at each call, so the challenge closes when the connection drops even
// though the day is known.
bool TrainManager::DailyChallengeOpen() const {
    DailyServices& services = Services();
    return downloadedDailyV2Information && services.GetPlatform() == kSteam && services.ConnectedToPlatform();
}

const std::string& TrainManager::GetDailyStatusTerm(DailyStatusType status) const {
    // The function returns a reference, so the empty term needs storage that outlasts the call.
    // SetInTrain takes an empty term as nothing to show.
    static const std::string kNone;
    switch (status) {
        case DailyStatusType::Started: return dailyStatusSuccessfulTerm;
        case DailyStatusType::FailedNetwork: return dailyStatusFailInternetTerm;
        case DailyStatusType::FailedSteam: return dailyStatusFailSteamTerm;
        case DailyStatusType::FailedSteamLeaderboard: return dailyStatusFailLeaderboardTerm;
        case DailyStatusType::FailedAlreadyDone: return dailyStatusFailRepeatTerm;
        case DailyStatusType::NotAttempted: break;
    }
    return kNone;
}

// With no line connected, the term waits for Update; a later term replaces one still waiting.
void TrainManager::DisplayDailyStatus(const std::string& term) {
    if (DailyStatusLine* line = dailyStatusController.Get()) {
        line->DisplayStatus(term);
        return;
    }
    dailyStatusQueue = term;
    dailyStatusQueuedFrame_ = engine::Time::frameCount();
}

// Outside a daily run, or after the first post, the call does nothing and `submitted` is not run.
void TrainManager::SubmitDailyScore(int runKills, std::function<void()> submitted) {
    // One posted score per daily run (and the run marks the day as done).
    if (!dailyV2Run || dailyScorePosted_) return;
    // Set before posting, so a call made from within the post or its confirmation cannot post
    // again.
    dailyScorePosted_ = true;
    if (dailyObserver) dailyObserver->OnDailyScore(dailyV2LeaderboardName, loop, level, runKills);
    Services().SubmitScore(runKills, std::move(submitted));
}

void TrainManager::FetchDailyChallenge() {
    FetchDailyV2Information();
    // The title asks too; only a map's load (its loader is connected by then) reseeds.
    if (core::base::Seam<core::seams::MapLoader>::Get()) SetRandomSeed();
}

// --- TrainMode ---

bool TrainManager::IsTrainCar(const core::hub::MapObject* map) const {
    // A null map fails the cast as well and is no train car.
    return dynamic_cast<const TrainMapObject*>(map) != nullptr;
}

// The flag alone decides, so any map that is not a car ends the run and resets its state.
void TrainManager::SetCurrentMap(const core::hub::MapObject* /*map*/, bool isTrainCar) { SetInTrain(isTrainCar); }

void TrainManager::ShowRadioDialogue(const core::hub::MapObject* map) {
    if (const auto* car = dynamic_cast<const TrainMapObject*>(map)) CreateRadioDialoguePopup(car->GetRadioDialogue());
}

bool TrainManager::ShouldGetCarePackage() const { return ShouldPlayerGetCarePackage(); }

// Applies the package without drawing a chance; ShouldGetCarePackage is the separate question to
// ask first.
void TrainManager::GiveCarePackage() {
    player::character::PlayerController* player = player::character::PlayerController::Connected();
    if (!player) return;
    player->Heal(carePackageHealAmount);
    player->SpawnTrinketEffect(carePackageTrinketObject);
}

// A null object, or one without a loader component, falls back to the loader connected last.
bool TrainManager::IsRoomClear(const engine::GameObject* configLoader) const {
    if (!configLoader) return GetCarClear();
    const auto* loader = configLoader->GetComponent<TrainConfigLoaderController>();
    return loader ? loader->GetRoomClear() : GetCarClear();
}

// The order of the calls is part of the hash. Each list's size goes in before its entries, so
// moving a trinket from the end of the pool to the front of the held list still changes the input.
// The entries are used unchecked because null is refused wherever this code adds to the lists.
void TrainManager::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(inTrain);
    hasher.AddInt(level);
    hasher.AddInt(loop);
    hasher.AddInt(kills);
    hasher.AddBool(darkGorbelBoySpawned);
    hasher.AddInt(static_cast<std::int64_t>(trinketPool.size()));
    for (const TrinketObject* t : trinketPool) hasher.Add(t->Index);
    hasher.AddInt(static_cast<std::int64_t>(heldTrinkets.size()));
    for (const TrinketObject* t : heldTrinkets) hasher.Add(t->Index);
    hasher.AddBool(dailyV2Run);
}

}  // namespace train::run
