/*
 * Destroys its own object if the save flag is set at start; a flag set later is not noticed.
 */
#include "core/maps/destroy_object_controller.h"

#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(DestroyObjectController, engine::Component)

void DestroyObjectController::Start() {
    if (SaveFlag(identifier)) engine::GameObject::Destroy(gameObject());
}

}  // namespace core::maps
