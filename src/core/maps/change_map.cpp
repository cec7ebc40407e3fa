#include "core/maps/change_map.h"

#include "core/base/link.h"
#include "core/hub/game_manager.h"
#include "core/maps/loading_manager.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"

namespace core::maps {

bool ChangeMap(const hub::MapObject* map, const std::string& spawnerIndex, base::LoadingScreenType type,
               engine::Scene* sceneToUnload) {
    // A passage with no map behind it (a data fault, or a run without a next
    // car) would load an empty "Main" with no spawner: the player would be
    // stuck. Stay in the current map instead.
    if (!map) {
        engine::log::Warning("map change to spawner \"" + spawnerIndex + "\" refused: no map is set");
        return false;
    }
    if (hub::GameManager* gm = hub::GameManager::Instance()) {
        gm->SetCurrentMapObject(map);
        gm->SetCurrentSpawnerIndex(spawnerIndex);
    }
    if (LoadingManager* lm = LoadingManager::Instance()) return lm->RequestScene("Main", sceneToUnload, type, false);
    if (seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get()) {
        if (loader->IsLoading()) return false;
        loader->LoadScene("Main", sceneToUnload, type, false);
        return true;
    }
    engine::log::Warning("map change to \"" + map->Index + "\": no loading manager");
    return false;
}

}  // namespace core::maps
