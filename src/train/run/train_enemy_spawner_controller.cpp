/*
 * Puts one enemy on a layout spot. Setup picks a template from the car's own list in loop 0, and
 * from the train manager's rolls and full enemy list afterwards, then instantiates it under the
 * spot. The handle it stores is what IsEnemyDead reads later.
 */
#include "train/run/train_enemy_spawner_controller.h"

#include "combat/life/enemy_base.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/scene/template.h"
#include "train/run/train_manager.h"
#include "train/run/train_map_object.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(TrainEnemySpawnerController, engine::Component)

void TrainEnemySpawnerController::Describe(engine::TypeBuilder<TrainEnemySpawnerController>& t) {
    t.Field("debugCubeSize", &TrainEnemySpawnerController::debugCubeSize);
}

bool TrainEnemySpawnerController::Setup(const TrainMapObject* car, bool attemptForDarkGorbelBoy) {
    TrainManager* train = TrainManager::Instance();
    // A car with an empty Enemies list places nothing, in any loop.
    if (!car || car->Enemies.empty() || !train) return false;
    const engine::Template* chosen = nullptr;
    bool darkDouble = false;
    if (train->GetLoop() == 0) {
        chosen = car->Enemies[static_cast<size_t>(train->Draw(0, static_cast<int>(car->Enemies.size())))];
    } else {
        if (attemptForDarkGorbelBoy) {
            chosen = train->RollForDarkGorbelBoy();
            darkDouble = chosen != nullptr;
        }
        // Reached when this is not the first spot, when the roll missed, or when no dark double
        // template is set.
        if (!chosen) chosen = train->GetRandomEnemyPrefab();
    }
    if (!chosen) return false;
    engine::GameObject* enemy = engine::Instantiate(chosen, gameObject());
    if (!enemy) return false;
    enemyObject = enemy;
    combat::life::EnemyBase* base = enemy->GetComponent<combat::life::EnemyBase>();
    enemyBase = base;
    // The dark double takes no elite modifiers, and true tells the loader to leave the remaining
    // spots empty.
    if (darkDouble) return true;
    if (base) base->BecomeElite(train->GetEliteLoadout(false));
    return false;
}

}  // namespace train::run
