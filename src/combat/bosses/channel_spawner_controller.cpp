/*
 * Keeps one spawned object and makes another only after it is gone. Start binds one channel to
 * AttemptSpawn, which rolls and then calls Spawn, and a second to Kill; Awake can call Spawn
 * directly, without the roll or the effect. All paths meet in myObject: Spawn refuses while it is
 * set, and Kill acts through it.
 */
#include "combat/bosses/channel_spawner_controller.h"

#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "core/seams/train_run.h"
#include "engine/physics/physics2d.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(ChannelSpawnerController, engine::Component)

void ChannelSpawnerController::Describe(engine::TypeBuilder<ChannelSpawnerController>& t) {
    t.Field("channel", &ChannelSpawnerController::channel)
        .Field("percentageOfSpawning", &ChannelSpawnerController::percentageOfSpawning)
        .Field("spawnOnAwake", &ChannelSpawnerController::spawnOnAwake)
        .Field("size", &ChannelSpawnerController::size)
        .Field("layerMask", &ChannelSpawnerController::layerMask)
        .Field("prefab", &ChannelSpawnerController::prefab)
        .Field("spawnEffectPrefab", &ChannelSpawnerController::spawnEffectPrefab)
        .Method("AttemptSpawn", &ChannelSpawnerController::AttemptSpawn)
        .Method("Kill", &ChannelSpawnerController::Kill);
}

void ChannelSpawnerController::Awake() {
    if (spawnOnAwake) Spawn(false);
}

void ChannelSpawnerController::Start() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || channel.empty()) return;
    game->GetChannelEvent(channel).Add([this] { AttemptSpawn(); }, this);
    game->GetChannelEvent(channel + "_kill").Add([this] { Kill(); }, this);
}

void ChannelSpawnerController::AttemptSpawn() {
    // The roll runs from 0 to 99, so 50 passes on 0 to 49, 0 blocks every spawn and 100 lets each
    // one through.
    if (engine::Random::Shared().RangeInt(0, 100) < percentageOfSpawning) Spawn(true);
}

void ChannelSpawnerController::Spawn(bool effects) {
    if (!prefab || myObject) return;
    const engine::Vec3 at = transform().Position();
    // An empty layer mask skips the box test, so nothing can then block the spawn.
    if (layerMask.value != 0 &&
        engine::physics::Physics2D::BoxCast(at.xy(), size, 0, {}, 1, layerMask))
        return;
    engine::GameObject* spawned = engine::Instantiate(prefab, at, {}, gameObject());
    if (!spawned) return;
    // Ends up as a sibling of the spawner, not its child, so it does not follow the spawner's
    // transform.
    spawned->SetParent(gameObject()->parent(), true);
    myObject = spawned;
    if (auto* enemy = spawned->GetComponent<life::EnemyBase>()) {
        enemy->SetAsBossSpawn();
        if (core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get(); train && train->IsInTrain())
            enemy->BecomeElite(train->GetBossSpawnEliteLoadout());
    }
    if (effects && spawnEffectPrefab) engine::Instantiate(spawnEffectPrefab, at, {}, gameObject());
}

void ChannelSpawnerController::Kill() {
    engine::GameObject* spawned = myObject.Get();
    if (!spawned) return;
    // An object without a LifeBase is left alone; it stays in myObject and goes on blocking Spawn.
    if (auto* life = spawned->GetComponent<life::LifeBase>()) life->TakeDamage("Rovud", 999, {}, true, true);
}

void ChannelSpawnerController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(myObject ? 1 : 0);
}

}  // namespace combat::bosses
