/*
 * Destroys its own object at start when the map's hostile setting differs from the wanted one;
 * having no map counts as hostile.
 */
#include "core/maps/hostile_zone_object_controller.h"

#include "core/maps/current_map.h"
#include "engine/object/game_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(HostileZoneObjectController, engine::Component)

void HostileZoneObjectController::Start() {
    const hub::MapObject* map = CurrentMap();
    const bool hostile = map ? map->GetHostile() : true;
    if (hostile != appearsInHostileZone) engine::GameObject::Destroy(gameObject());
}

}  // namespace core::maps
