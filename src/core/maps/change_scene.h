#pragma once
// A scene change as the story page and the end-of-game timer do it: through
// the loading manager, or the scene loader seam without one, with a fade,
// unloading the caller's scene.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/base/seam.h"
#include "core/maps/loading_manager.h"
#include "core/seams/core_maps.h"

namespace engine {
class Scene;
}

namespace core::maps {

// False when the change was not accepted (or nothing can load scenes).
inline bool ChangeScene(const std::string& target, engine::Scene* unload) {
    if (LoadingManager* lm = LoadingManager::Instance())
        return lm->RequestScene(target, unload, base::LoadingScreenType::Fade, false);
    if (seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get()) {
        if (loader->IsLoading()) return false;
        loader->LoadScene(target, unload, base::LoadingScreenType::Fade, false);
        return true;
    }
    return false;
}

}  // namespace core::maps
