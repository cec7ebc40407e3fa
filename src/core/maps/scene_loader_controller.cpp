/*
 * Starts an asynchronous load of the named scene in Awake, unless the name is empty or the scene
 * is already loaded.
 */
#include "core/maps/scene_loader_controller.h"

#include "engine/scene/scene.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SceneLoaderController, engine::Component)

void SceneLoaderController::Awake() {
    if (sceneName.empty() || engine::SceneManager::IsSceneLoaded(sceneName)) return;
    engine::SceneManager::LoadSceneAsync(sceneName);
}

}  // namespace core::maps
