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

void TrainManager::Awake() {
    if (!RegisterSingleton()) return;
    trinketPool.reserve(trinkets.size());
    heldTrinkets.reserve(trinkets.size());
    Connect();
}

void TrainManager::OnDestroy() {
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

void TrainManager::Update() {
    if (!dailyStatusQueue.empty()) dailyStatusQueue.clear();  // no status line on this platform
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
            AttemptStartDailyV2();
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

void TrainManager::BuildPool() {
    trinketPool.clear();
    for (const TrinketObject* trinket : trinkets)
        if (trinket && (dailyV2Run || trinket->GetUnlocked())) trinketPool.push_back(trinket);
}

bool TrainManager::GetAttemptedTrain() const {
    core::seams::SaveStore* store = Store();
    return store && store->GetData(kAttemptedTrainKey, false, false);
}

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

bool TrainManager::GetCarClear() const {
    if (const TrainConfigLoaderController* loader = currentTrainConfigLoaderController.Get()) return loader->GetRoomClear();
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    return !game || !game->GetBoss();
}

void TrainManager::ConnectTrainConfigLoaderController(TrainConfigLoaderController* loader) {
    currentTrainConfigLoaderController = loader;
}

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
        game->LosePopup();
        return;
    }
    const std::string name =
        ConductorNameTerm.empty() ? std::string() : engine::i18n::Localization::Main().Translate(ConductorNameTerm);
    popup->Setup(*dialogue, name, ConductorPortrait, ConductorPattern, false);
}

void TrainManager::SetRandomSeed() {
    engine::Random::Shared().InitState(static_cast<std::uint32_t>(engine::Clock::LocalTicks() & 0xFFFFFFFFu));
}

// --- trinkets ---

bool TrainManager::Holds(const TrinketObject* trinket) const {
    return trinket && std::find(heldTrinkets.begin(), heldTrinkets.end(), trinket) != heldTrinkets.end();
}

void TrainManager::PickupTrinket(const TrinketObject* trinket) {
    if (!trinket) return;
    heldTrinkets.push_back(trinket);
    if (player::character::PlayerController* player = player::character::PlayerController::Connected())
        player->RefreshVisuals();
}

const TrainManager::TrinketObject* TrainManager::GetRandomTrinketFromPool() {
    if (trinketPool.empty()) {  // a room with more pedestals than trinkets left: that one stays empty
        LogEmptyOnce("trinkets (the run's pool)", loggedNoTrinkets_);
        return nullptr;
    }
    ReseedForDaily();
    const int i = Draw(0, static_cast<int>(trinketPool.size()));
    const TrinketObject* trinket = trinketPool[static_cast<size_t>(i)];
    trinketPool.erase(trinketPool.begin() + i);
    return trinket;
}

void TrainManager::ReturnTrinketToPool(const TrinketObject* trinket) {
    if (trinket) trinketPool.push_back(trinket);
}

void TrainManager::SetDisplayTrinket(const TrinketObject* trinket, const player::progress::ItemObject* item,
                                     std::int32_t cost) {
    displayTrinket = trinket;
    displayItem = item;
    displayCost = cost;
    displayTrinketTimer = (trinket || item) ? displayTrinketTime : 0;
}

TicketShopItem* TrainManager::GetNextTicketShopItemFor(engine::Ref<engine::Object> pedestal) {
    player::progress::PlayerManager* player = player::progress::PlayerManager::Instance();
    for (TicketShopItem& record : ticketShopItems) {
        if (record.IsReserved()) continue;
        bool qualifies = false;
        const player::progress::ItemObject* item = record.ItemObject;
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

int TrainManager::Draw(int min, int max) { return engine::Random::Shared().RangeInt(min, max); }

void TrainManager::ReseedForDaily() {
    if (!dailyV2Run) return;
    ++dailyV2Seed;
    engine::Random::Shared().InitState(static_cast<std::uint32_t>(dailyV2Seed));
}

bool TrainManager::RandomChance(std::int32_t chance) { return Draw(0, 101) <= chance; }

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

const engine::Template* TrainManager::RollForDarkGorbelBoy() {
    if (darkGorbelBoySpawned) return nullptr;
    ReseedForDaily();
    if (!RandomChance(darkGorbelBoySpawnChance)) return nullptr;
    darkGorbelBoySpawned = true;
    return darkGorbelBoyPrefab;
}

TrainManager::Loadout TrainManager::GetEliteLoadout(bool boss) {
    Loadout chosen;
    if (!inTrain) return chosen;
    Loadout candidates = elites;
    candidates.erase(std::remove(candidates.begin(), candidates.end(), nullptr), candidates.end());
    for (std::int32_t i = 0; i < loop; ++i) {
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

bool TrainManager::ShouldPlayerGetCarePackage() {
    return inTrain && Holds(carePackageTrinketObject) && RandomChance(carePackagePercentageChance);
}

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

TrainManager::DailyStatusType TrainManager::AttemptStartDailyV2() {
    dailyV2Run = false;
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    if (!dailyItemObject || !pm || !pm->InventoryContainsItem(dailyItemObject)) {
        Log("Daily attempt failed due to it not being attempted.");
        return DailyStatusType::NotAttempted;
    }
    // The platform services here are never "steam" nor connected.
    Log("Daily attempt failed due to a failure connecting to Steam.");
    DisplayDailyStatus(dailyStatusFailSteamTerm);
    return DailyStatusType::FailedSteam;
}

void TrainManager::DisplayDailyStatus(const std::string& term) { dailyStatusQueue = term; }

void TrainManager::SubmitDailyScore(int /*kills*/, std::function<void()> /*submitted*/) {
    // No leaderboard service on this platform: nothing is posted, nothing comes back.
}

void TrainManager::FetchDailyChallenge() {
    Log("Not gonna fetch daily info since we don't need it!");
    // The title asks too; only a map's load (its loader is connected by then) reseeds.
    if (core::base::Seam<core::seams::MapLoader>::Get()) SetRandomSeed();
}

// --- TrainMode ---

bool TrainManager::IsTrainCar(const core::hub::MapObject* map) const {
    return dynamic_cast<const TrainMapObject*>(map) != nullptr;
}

void TrainManager::SetCurrentMap(const core::hub::MapObject* /*map*/, bool isTrainCar) { SetInTrain(isTrainCar); }

void TrainManager::ShowRadioDialogue(const core::hub::MapObject* map) {
    if (const auto* car = dynamic_cast<const TrainMapObject*>(map)) CreateRadioDialoguePopup(car->GetRadioDialogue());
}

bool TrainManager::ShouldGetCarePackage() const {
    return const_cast<TrainManager*>(this)->ShouldPlayerGetCarePackage();
}

void TrainManager::GiveCarePackage() {
    player::character::PlayerController* player = player::character::PlayerController::Connected();
    if (!player) return;
    player->Heal(carePackageHealAmount);
    player->SpawnTrinketEffect(carePackageTrinketObject);
}

bool TrainManager::IsRoomClear(const engine::GameObject* configLoader) const {
    if (!configLoader) return GetCarClear();
    const auto* loader = configLoader->GetComponent<TrainConfigLoaderController>();
    return loader ? loader->GetRoomClear() : GetCarClear();
}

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
