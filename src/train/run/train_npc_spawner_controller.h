#pragma once
// TrainNPCSpawnerController: the NPC spot of a trinket room; Spawn places one
// of the train's NPCs, drawn at random, under it.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace train::run {

class TrainNPCSpawnerController : public engine::Component {
    SPROUT_COMPONENT(TrainNPCSpawnerController)
public:
    engine::Vec3 debugCubeSize{1, 1, 1};  // size of the editor marker
    engine::Ref<engine::GameObject> npcObject;  // run time: the placed NPC

    void Spawn();

    static void Describe(engine::TypeBuilder<TrainNPCSpawnerController>& t);
};

}  // namespace train::run
