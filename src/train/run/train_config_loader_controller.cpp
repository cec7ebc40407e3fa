/*
 * Fills a train car once. Start finds the current map and hands it to Place, which reports to the
 * train manager, draws a layout, instantiates it under this object and runs Setup on the enemy
 * spots found there. GetRoomClear then answers from those spots, and the manager's own car check
 * reads it through the loader connected here.
 */
#include "train/run/train_config_loader_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "train/run/train_enemy_spawner_controller.h"
#include "train/run/train_manager.h"
#include "train/run/train_map_object.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(TrainConfigLoaderController, engine::Component)

void TrainConfigLoaderController::Describe(engine::TypeBuilder<TrainConfigLoaderController>&) {}

void TrainConfigLoaderController::Start() {
    // Place may already have been called by hand; a second run would stack another layout in the
    // same car.
    if (placed_) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    Place(game ? dynamic_cast<const TrainMapObject*>(game->GetCurrentMapObject()) : nullptr);
}

void TrainConfigLoaderController::Place(const TrainMapObject* car) {
    placed_ = true;
    TrainManager* train = TrainManager::Instance();
    // Connected before any early return, so the manager asks this loader even when the car has no
    // layouts.
    if (train) train->ConnectTrainConfigLoaderController(this);
    if (!car || car->Configs.empty()) return;
    if (train) train->SetDailyV2Seed();  // one re-initialisation per car in a daily run
    const int n = static_cast<int>(car->Configs.size());
    const int pick = train ? train->Draw(0, n) : 0;
    const engine::Template* layout = car->Configs[static_cast<size_t>(pick)];
    if (layout) engine::Instantiate(layout, gameObject());

    trainEnemySpawners.clear();
    // The spots come with the layout, so they can be collected only after it was instantiated.
    for (TrainEnemySpawnerController* spot : gameObject()->GetComponentsInChildren<TrainEnemySpawnerController>())
        trainEnemySpawners.emplace_back(spot);
    bool first = true;
    for (const auto& ref : trainEnemySpawners) {
        TrainEnemySpawnerController* spot = ref.Get();
        if (!spot) continue;
        const bool darkDouble = spot->Setup(car, first);
        // Cleared after the first living spot whatever its roll gave, so a car rolls for the dark
        // double at most once.
        first = false;
        if (darkDouble) break;  // the dark double is alone in its car
    }
    setup = true;
}

// A spot that placed nothing counts as dead and does not hold the car shut.
bool TrainConfigLoaderController::GetRoomClear() const {
    if (!setup) return false;
    for (const auto& ref : trainEnemySpawners)
        if (const TrainEnemySpawnerController* spot = ref.Get(); spot && !spot->IsEnemyDead()) return false;
    return true;
}

void TrainConfigLoaderController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(setup);
    hasher.AddInt(static_cast<std::int64_t>(trainEnemySpawners.size()));
}

}  // namespace train::run
