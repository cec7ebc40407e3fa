/*
 * Decides at Start between two outcomes from the saved kill flag: hand out the reward and go, or
 * spawn the enemy and stay to watch it. While it stays, Update polls the handle and, once the
 * enemy is gone, saves the flag and destroys the spawner.
 */
#include "combat/bosses/jerry_spawner_controller.h"

#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(JerrySpawnerController, engine::Component)

void JerrySpawnerController::Describe(engine::TypeBuilder<JerrySpawnerController>& t) {
    t.Field("jerryPrefab", &JerrySpawnerController::jerryPrefab)
        .Field("itemRewardObject", &JerrySpawnerController::itemRewardObject)
        .Field("itemRewardPrefab", &JerrySpawnerController::itemRewardPrefab)
        .Method("SpawnRewards", &JerrySpawnerController::SpawnRewards);
}

const std::string& JerrySpawnerController::GetJerryKilledIdentifier() {
    static const std::string key = "jerry_killed";
    return key;
}

void JerrySpawnerController::Start() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (store && store->GetData(GetJerryKilledIdentifier(), false, false)) {
        SpawnRewards();
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (!jerryPrefab) return;
    jerryObject = engine::Instantiate(jerryPrefab, transform().Position(), {}, gameObject()->parent());
    // Remembers that a spawn succeeded, so Update can tell an enemy that has gone from one that
    // never came.
    jerrySpawned = static_cast<bool>(jerryObject);
}

void JerrySpawnerController::Update() {
    if (!jerrySpawned || jerryObject) return;
    // Its loot is its own drop on death; nothing is handed out here.
    jerrySpawned = false;
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
        store->SetData(GetJerryKilledIdentifier(), true, false);
    engine::GameObject::Destroy(gameObject());
}

void JerrySpawnerController::SpawnRewards() {
    // The item check applies only when itemRewardObject is set; without it the prefab alone is
    // enough.
    if (!itemRewardPrefab || (itemRewardObject && !itemRewardObject->CanSpawn())) return;
    engine::Instantiate(itemRewardPrefab, transform().Position(), {}, gameObject()->parent());
}

}  // namespace combat::bosses
