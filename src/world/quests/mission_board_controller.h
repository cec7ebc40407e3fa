#pragma once
// MissionBoardController: a notice board in the world. It carries an
// interaction bubble; looking at it opens the mission board popup when no
// other popup is up.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/scene/template.h"

namespace player::character {
class InteractionController;
}

namespace world::quests {

class MissionBoardController : public engine::Component {
    SPROUT_COMPONENT(MissionBoardController)
public:
    engine::Vec3 interactionOffset{};
    const engine::Template* interactionPrefab = nullptr;
    const engine::Template* missionBoardPopupPrefab = nullptr;
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    // Opens the board's popup unless another popup is up.
    void Look();

    static void Describe(engine::TypeBuilder<MissionBoardController>& t) {
        t.Field("interactionOffset", &MissionBoardController::interactionOffset)
            .Field("interactionPrefab", &MissionBoardController::interactionPrefab)
            .Field("missionBoardPopupPrefab", &MissionBoardController::missionBoardPopupPrefab)
            .Method("Look", &MissionBoardController::Look);
    }
};

}  // namespace world::quests
