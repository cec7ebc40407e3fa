/*
 * Declares a ladder that is usable from the start: it has no save flag and no locked state. The
 * fields split into where the bubble sits and where the journey ends, and Use hands the latter to
 * the map change.
 */
#pragma once
// LadderController: a ladder up (or down) to another map.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace player::character {
class InteractionController;
}

namespace world::props {

class LadderController : public engine::Component {
    SPROUT_COMPONENT(LadderController)
public:
    engine::Vec3 interactionOffset{};
    // Used together with spawnerIndex and loadingScreenType; Use forwards them without checking
    // them first.
    const core::hub::MapObject* map = nullptr;
    std::string spawnerIndex;
    core::base::LoadingScreenType loadingScreenType = core::base::LoadingScreenType::Fade;
    const engine::Template* interactionPrefab = nullptr;
    // Filled by Start and left out of Describe, as it refers to an object made at run time.
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    void Use();

    static void Describe(engine::TypeBuilder<LadderController>& t) {
        t.Field("interactionOffset", &LadderController::interactionOffset)
            .Field("map", &LadderController::map)
            .Field("spawnerIndex", &LadderController::spawnerIndex)
            .Field("loadingScreenType", &LadderController::loadingScreenType)
            .Field("interactionPrefab", &LadderController::interactionPrefab)
            .Method("Use", &LadderController::Use);
    }
};

}  // namespace world::props
