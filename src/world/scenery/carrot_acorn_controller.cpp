/*
 * Tests a save flag once, in Start, and destroys the object if it is unset, so setting the flag
 * afterwards does not bring this instance back.
 */
#include "world/scenery/carrot_acorn_controller.h"

#include "engine/object/game_object.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(CarrotAcornController, engine::Component)

void CarrotAcornController::Start() {
    if (!core::maps::SaveFlag(identifier)) engine::GameObject::Destroy(gameObject());
}

}  // namespace world::scenery
