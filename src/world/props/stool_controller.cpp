/*
 * A save flag decides which of two objects is active: the stool, or whatever blocks the gap. Start
 * offers an interaction marker only while the flag is unset and the item is carried. The marker's
 * callback runs Place, which trades the item for the flag, and UpdateStool then brings both
 * objects into line with it.
 */
#include "world/props/stool_controller.h"

#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "player/progress/player_manager.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(StoolController, engine::Component)

bool StoolController::GetPlaced() const { return core::maps::SaveFlag(identifier); }

bool StoolController::Carried() const {
    auto* progress = player::progress::PlayerManager::Instance();
    return itemObject && progress && progress->InventoryContainsItem(itemObject);
}

void StoolController::Start() {
    if (!GetPlaced() && Carried())
        interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Place(); }, "stool place");
    UpdateStool();
}

void StoolController::Place() {
    // Tested again because Place can also be called by name through Describe. An empty identifier
    // is refused, or the item would be taken with no key to remember it by. Carried also proves
    // that the PlayerManager instance used below exists.
    if (!identifier.empty() && !GetPlaced() && Carried()) {
        player::progress::PlayerManager::Instance()->InventoryRemoveItem(itemObject);
        core::maps::SetSaveFlag(identifier, true);
        stoolAudio.Play();
        player::character::RemoveInteractionMarker(interactionController);
    }
    UpdateStool();
}

void StoolController::UpdateStool() {
    const bool placed = GetPlaced();
    if (auto* display = stoolDisplayObject.Get()) display->SetActive(placed);
    // The gap blocks until the stool stands in it.
    if (auto* collision = stoolCollisionObject.Get()) collision->SetActive(!placed);
}

}  // namespace world::props
