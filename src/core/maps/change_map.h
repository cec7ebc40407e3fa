#pragma once
// A map change as every trigger does it (teleporters, secret entrances): the
// target map and spawner on the game manager, then "Main" again with the
// given transition, unloading the caller's scene.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"

namespace engine {
class Scene;
}

namespace core::maps {

// False when the change was not accepted.
bool ChangeMap(const hub::MapObject* map, const std::string& spawnerIndex, base::LoadingScreenType type,
               engine::Scene* sceneToUnload);

}  // namespace core::maps
