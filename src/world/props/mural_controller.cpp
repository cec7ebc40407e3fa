#include "world/props/mural_controller.h"

#include "player/character/interaction_controller.h"
#include "world/props/prop_marker.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(MuralController, engine::Component)

void MuralController::Start() {
    if (!itemObject || !itemObject->CanSpawn()) return;
    interactionController = CreateMarker(this, interactionPrefab, interactionOffset, [this] { Interact(); }, "mural");
}

void MuralController::Interact() {
    if (itemObject && itemObject->CanSpawn()) GiveItem(itemObject);
    RemoveMarker(interactionController);
}

}  // namespace world::props
