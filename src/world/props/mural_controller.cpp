/*
 * Offers a marker at Start while the item can still spawn; a press gives the item and removes the
 * marker.
 */
#include "world/props/mural_controller.h"

#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(MuralController, engine::Component)

void MuralController::Start() {
    if (!itemObject || !itemObject->CanSpawn()) return;
    interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Interact(); }, "mural");
}

void MuralController::Interact() {
    // Checked again because the item may have become unavailable since Start; the marker goes away
    // in either case.
    if (itemObject && itemObject->CanSpawn()) GiveItem(itemObject);
    player::character::RemoveInteractionMarker(interactionController);
}

}  // namespace world::props
