/*
 * Runs once, in Start: the run's loop count decides whether each listed pedestal gets a trinket
 * through Setup or is destroyed, and the NPC spawn follows either way. Nothing is kept afterwards;
 * from then on each pedestal looks after its own trinket.
 */
#include "train/trinkets/train_trinket_room_loader_controller.h"

#include "engine/object/game_object.h"
#include "train/run/train_manager.h"
#include "train/run/train_npc_spawner_controller.h"
#include "train/trinkets/trinket_pedestal_controller.h"

namespace train::trinkets {

SPROUT_REGISTER_COMPONENT(TrainTrinketRoomLoaderController, engine::Component)

void TrainTrinketRoomLoaderController::Describe(engine::TypeBuilder<TrainTrinketRoomLoaderController>& t) {
    t.Field("trinketPedestalControllers", &TrainTrinketRoomLoaderController::trinketPedestalControllers)
        .Field("trainNPCSpawnerController", &TrainTrinketRoomLoaderController::trainNPCSpawnerController);
}

void TrainTrinketRoomLoaderController::Start() {
    train::run::TrainManager* train = train::run::TrainManager::Instance();
    // No train manager counts as a first pass: the pedestals then get Setup(nullptr), which marks
    // them set up but empty.
    const bool firstPass = !train || train->GetLoop() == 0;
    for (const auto& ref : trinketPedestalControllers) {
        TrinketPedestalController* pedestal = ref.Get();
        if (!pedestal) continue;
        if (firstPass)
            pedestal->Setup(train ? train->GetRandomTrinketFromPool() : nullptr);
        else
            engine::GameObject::Destroy(pedestal->gameObject());
    }
    if (auto* npcSpot = trainNPCSpawnerController.Get()) npcSpot->Spawn();
}

}  // namespace train::trinkets
