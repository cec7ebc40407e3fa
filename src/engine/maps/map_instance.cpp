/*
 * Fetches the named map's template from the shared map library and instantiates it below the
 * component's own object.
 */
#include "engine/maps/map_instance.h"

#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"

namespace engine::maps {

SPROUT_REGISTER_COMPONENT(MapInstance, engine::Component)

void MapInstance::Awake() {
    // A root that still exists is kept, so a repeated Awake adds no duplicate.
    if (root_ || map.empty()) return;
    const Template* t = Maps::Get(map);
    if (!t) {
        log::Error("MapInstance on \"" + gameObject()->Path() + "\": map \"" + map + "\" could not be loaded");
        return;
    }
    root_ = Instantiate(t, gameObject());
}

}  // namespace engine::maps
