#pragma once
// TrainTrinketRoomLoaderController: the trinket room of a train car. Before
// its first frame it fills the room's pedestals from the run's pool in the
// first pass (and removes them in later passes: trinkets are offered once
// per run), then places a random NPC at the room's NPC spot in every pass.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace train::run {
class TrainNPCSpawnerController;
}

namespace train::trinkets {

class TrinketPedestalController;

class TrainTrinketRoomLoaderController : public engine::Component {
    SPROUT_COMPONENT(TrainTrinketRoomLoaderController)
public:
    std::vector<engine::Ref<TrinketPedestalController>> trinketPedestalControllers;
    engine::Ref<train::run::TrainNPCSpawnerController> trainNPCSpawnerController;

    void Start() override;

    static void Describe(engine::TypeBuilder<TrainTrinketRoomLoaderController>& t);
};

}  // namespace train::trinkets
