/*
 * Runs one boss encounter from waiting to reward. Update waits until a player is connected and the
 * way is clear, spawns the boss once, and then watches its handle; when the boss object is gone,
 * the fight counts as won. Finish hands out the rewards and removes the spawner. If the save
 * already records the kill, Start goes straight to Finish, so the rewards appear without a fight.
 */
#include "combat/bosses/boss_spawner_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/life/enemy_base.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/crops/plant_controller.h"
#include "player/progress/player_manager.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(BossSpawnerController, engine::Component)

void BossSpawnerController::Describe(engine::TypeBuilder<BossSpawnerController>& t) {
    t.Field("identifier", &BossSpawnerController::identifier)
        .Field("bossPrefab", &BossSpawnerController::bossPrefab)
        .Field("saveDeath", &BossSpawnerController::saveDeath)
        .Field("relocatePlayer", &BossSpawnerController::relocatePlayer)
        .Field("relocatedPlayerPosition", &BossSpawnerController::relocatedPlayerPosition)
        .Field("rewardCrop", &BossSpawnerController::rewardCrop)
        .Field("cropRewardPosition", &BossSpawnerController::cropRewardPosition)
        .Field("itemRewardPrefab", &BossSpawnerController::itemRewardPrefab)
        .Field("itemRewardOffset", &BossSpawnerController::itemRewardOffset)
        .Field("objectsBlockingSpawn", &BossSpawnerController::objectsBlockingSpawn)
        .Field("plantPrefab", &BossSpawnerController::plantPrefab)
        .Method("SpawnBoss", &BossSpawnerController::SpawnBoss)
        .Method("SpawnRewards", &BossSpawnerController::SpawnRewards)
        .Method("SpawnRewardPlant", &BossSpawnerController::SpawnRewardPlant)
        .Method("SpawnRewardItem", &BossSpawnerController::SpawnRewardItem);
}

// Built on first use and then kept, so identifier must be set before that; a later change has no
// effect. An identifier of "owl" gives "boss_owl_killed". The key is part of the save data, so
// changing its form loses recorded kills.
const std::string& BossSpawnerController::GetKilledKey() {
    if (killedKey_.empty()) killedKey_ = "boss_" + identifier + "_killed";
    return killedKey_;
}

bool BossSpawnerController::GetKilled() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // Without a save store the boss counts as not killed, and the encounter can run.
    return store && store->GetData(GetKilledKey(), false, false);
}

void BossSpawnerController::Start() {
    if (!bossPrefab) engine::log::Warning("BossSpawnerController \"" + gameObject()->name() + "\": no bossPrefab");
    if (!GetKilled()) return;
    if (audio::fmod::FMODManager* fmod = audio::fmod::FMODManager::Instance()) fmod->StopMusic(true);
    Finish();
}

// An entry whose object is gone no longer blocks, and an empty list never does.
bool BossSpawnerController::WayClear() const {
    for (const auto& blocker : objectsBlockingSpawn)
        if (blocker) return false;
    return true;
}

void BossSpawnerController::Update() {
    if (done_) return;
    if (!bossSpawned) {
        player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
        // Checked again each frame until all conditions hold, so a blocker removed later still
        // lets the boss in.
        if (progress && progress->GetConnectedPlayer() && WayClear() && !GetKilled()) SpawnBoss();
        return;
    }
    // The handle turns empty when the boss object is destroyed. A fake-out in
    // BossExplosionController leaves the object in place, so it does not count as a win.
    if (bossObject) return;
    // The boss's own death burst removed it: the fight is won.
    if (saveDeath)
        if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
            store->SetData(GetKilledKey(), true, false);
    // With saveDeath off, the rewards still come but this spawner records no kill.
    Finish();
}

void BossSpawnerController::Finish() {
    // Set first, so that another Update before the object is really gone cannot give the rewards
    // twice. The rewards come before Destroy because they need this object and its parent.
    done_ = true;
    SpawnRewards();
    engine::GameObject::Destroy(gameObject());
}

void BossSpawnerController::SpawnBoss() {
    // Set before anything can return early, so spawning is tried only once.
    bossSpawned = true;
    if (!bossPrefab) return;
    engine::GameObject* boss = engine::Instantiate(bossPrefab, transform().Position(), {}, gameObject());
    bossObject = boss;
    if (!boss) return;
    // Only in the train does the boss become elite, and only if its root object carries an
    // EnemyBase.
    if (core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get(); train && train->IsInTrain())
        if (auto* enemy = boss->GetComponent<life::EnemyBase>()) enemy->BecomeElite(train->GetEliteLoadout(true));
    if (relocatePlayer)
        if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance())
            if (auto* player = dynamic_cast<engine::Component*>(progress->GetConnectedPlayer()))
                player->transform().SetPosition({relocatedPlayerPosition.x, relocatedPlayerPosition.y, 0});
}

void BossSpawnerController::SpawnRewards() {
    SpawnRewardPlant();
    SpawnRewardItem();
}

// Needs both the plant prefab and the crop; if either is missing there is no plant, and the item
// reward is still tried.
void BossSpawnerController::SpawnRewardPlant() {
    if (!plantPrefab || !rewardCrop) return;
    engine::GameObject* spot = engine::Instantiate(plantPrefab, gameObject());
    if (!spot) return;
    if (auto* plant = spot->GetComponent<player::crops::PlantController>())
        plant->Setup(rewardCrop, identifier, true);
    else
        engine::log::Warning("BossSpawnerController: plantPrefab '" + plantPrefab->name() + "' has no PlantController");
    // The plant is created under the spawner, which Finish is about to destroy, so it moves up to
    // the spawner's parent to outlast it. The position is set after the move, so the move cannot
    // alter it.
    spot->SetParent(gameObject()->parent(), true);
    spot->transform().SetPosition(cropRewardPosition);
}

// Despite its name, itemRewardOffset is used as the position itself and is not added to the
// spawner's. The item is placed directly under the spawner's parent, so it needs no move.
void BossSpawnerController::SpawnRewardItem() {
    if (!itemRewardPrefab) return;
    engine::GameObject* item = engine::Instantiate(itemRewardPrefab, itemRewardOffset, {}, gameObject()->parent());
    if (item) item->transform().SetPosition(itemRewardOffset);
}

void BossSpawnerController::HashState(engine::StateHasher& hasher) const {
    // One bit for each stage: 0 while waiting, 1 + 2 = 3 during the fight, 1 + 4 = 5 after a win,
    // and 4 when Start found the boss already killed.
    hasher.AddInt((bossSpawned ? 1 : 0) | (bossObject ? 2 : 0) | (done_ ? 4 : 0));
}

}  // namespace combat::bosses
