/*
 * Reads the save flag in Start and not again, so a flag set later does not show the object.
 */
#include "core/maps/post_event_object_controller.h"

#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PostEventObjectController, engine::Component)

void PostEventObjectController::Start() { gameObject()->SetActive(SaveFlag(identifier)); }

}  // namespace core::maps
