#pragma once
// The map the game manager is on, for the content switches that read its
// settings (hostile, sunset).
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"

namespace core::maps {

// Null without a game manager or before any map is set.
inline const hub::MapObject* CurrentMap() {
    hub::GameManager* gm = hub::GameManager::Instance();
    return gm ? gm->GetCurrentMapObject() : nullptr;
}

}  // namespace core::maps
