/*
 * Makes a single check in Start: without its save flag the object is destroyed, and no later
 * change of the flag is noticed here.
 */
#include "world/scenery/graffiti_controller.h"

#include "engine/object/game_object.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(GraffitiController, engine::Component)

void GraffitiController::Start() {
    if (!core::maps::SaveFlag(identifier)) engine::GameObject::Destroy(gameObject());
}

}  // namespace world::scenery
