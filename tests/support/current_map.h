#pragma once
// The index of the game manager's current map ("" without one), for tests and
// benchmarks that follow the real game from map to map.
#include <string>

#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"

namespace test_support {

inline std::string CurrentMapIndex() {
    auto* gm = core::hub::GameManager::Instance();
    const core::hub::MapObject* map = gm ? gm->GetCurrentMapObject() : nullptr;
    return map ? map->Index : "";
}

}  // namespace test_support
