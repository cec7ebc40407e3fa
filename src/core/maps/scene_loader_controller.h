#pragma once
// SceneLoaderController: brings a scene along (normally the managers') when
// its own scene is started on its own, as tests and the debug start do.
#include <string>

#include "engine/object/field_traits.h"

namespace core::maps {

class SceneLoaderController : public engine::Component {
    SPROUT_COMPONENT(SceneLoaderController)
public:
    std::string sceneName;
    void Awake() override;
    static void Describe(engine::TypeBuilder<SceneLoaderController>& t) {
        t.Field("sceneName", &SceneLoaderController::sceneName);
    }
};

}  // namespace core::maps
