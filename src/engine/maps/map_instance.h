#pragma once
// MapInstance: builds a Tiled map below its object when the object is
// created, so scenes and templates can name a map in data:
//   {"name": "Room", "components": [{"type": "MapInstance", "map": "world_demo_room"}]}
// builds data/maps/world_demo_room.tmj as the child "world_demo_room". An
// unknown or unusable map is logged and builds nothing.
#include <string>

#include "engine/object/field_traits.h"

namespace engine::maps {

class MapInstance : public Component {
    SPROUT_COMPONENT(MapInstance)
public:
    std::string map;  // a name under the maps folder, without ".tmj"

    static void Describe(TypeBuilder<MapInstance>& t) { t.Field("map", &MapInstance::map); }

    void Awake() override;

    // The built map's root, or null.
    GameObject* root() const { return root_.Get(); }

private:
    Ref<GameObject> root_;
};

}  // namespace engine::maps
