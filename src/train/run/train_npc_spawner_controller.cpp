/*
 * Places one randomly drawn NPC of the train as a child of the spawner's object when Spawn is
 * called.
 */
#include "train/run/train_npc_spawner_controller.h"

#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/scene/template.h"
#include "train/run/train_manager.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(TrainNPCSpawnerController, engine::Component)

void TrainNPCSpawnerController::Describe(engine::TypeBuilder<TrainNPCSpawnerController>& t) {
    t.Field("debugCubeSize", &TrainNPCSpawnerController::debugCubeSize);
}

void TrainNPCSpawnerController::Spawn() {
    TrainManager* train = TrainManager::Instance();
    // Without a manager or a drawn NPC nothing is placed, and npcObject keeps its earlier value.
    const engine::Template* npc = train ? train->GetRandomNPCPrefab() : nullptr;
    if (npc) npcObject = engine::Instantiate(npc, gameObject());
}

}  // namespace train::run
