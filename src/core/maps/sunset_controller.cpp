/*
 * Sets the object's active state from the current map in Start; without a current map the object
 * is hidden.
 */
#include "core/maps/sunset_controller.h"

#include "core/maps/current_map.h"
#include "engine/object/game_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SunsetController, engine::Component)

void SunsetController::Start() {
    const hub::MapObject* map = CurrentMap();
    gameObject()->SetActive(map && map->Sunset);
}

}  // namespace core::maps
