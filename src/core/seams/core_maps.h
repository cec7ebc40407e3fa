#pragma once
// Seams provided by core/maps (maps and loading).
//   SceneLoader  implemented by LoadingManager; called by GameManager and by
//                everything that refuses input, pausing or popups during a
//                scene change (IsSceneLoading()).
//   MapLoader    implemented by MapLoaderController; called by GameManager's
//                forwarding (MapLoaderPlayMusic, MapLoaderSetGhost).
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/base/seam.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace core::seams {

// Scene changes (LoadingManager).
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // A scene change is under way.
    virtual bool IsLoading() const = 0;
    // Covers the screen with the transition, unloads `sceneToUnload` (when
    // given) and loads `sceneToLoad`. Refused while another change runs.
    virtual void LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload,
                           base::LoadingScreenType type, bool showSpinner) = 0;
};

// The map loader of the gameplay scene (MapLoaderController).
class MapLoader {
public:
    virtual ~MapLoader() = default;
    // Plays the current map's music (held back when the map does not play it on start).
    virtual void PlayMusic() = 0;
    // Records the ghost and turns on the farmhouse darkness.
    virtual void SetGhost(engine::GameObject* ghost) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(SceneLoader, "core/maps", "LoadingManager")
SPROUT_SEAM(MapLoader, "core/maps", "MapLoaderController")

namespace core::seams {
// A scene change is under way (false without a loading manager).
inline bool IsSceneLoading() {
    SceneLoader* l = base::Seam<SceneLoader>::Get();
    return l && l->IsLoading();
}
}  // namespace core::seams
