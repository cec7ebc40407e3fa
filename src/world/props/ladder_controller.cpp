/*
 * Gives a ladder its interaction marker at Start and, when that is pressed, changes to the
 * configured map.
 */
#include "world/props/ladder_controller.h"

#include "core/maps/change_map.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(LadderController, engine::Component)

void LadderController::Start() {
    // A marker that is already referenced is kept, so a second one is not stacked on top.
    if (interactionController.Get()) return;
    interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Use(); }, "ladder");
}

void LadderController::Use() { core::maps::ChangeMap(map, spawnerIndex, loadingScreenType, gameObject()->scene()); }

}  // namespace world::props
