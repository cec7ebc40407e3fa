#pragma once
// Map dressing: scales a background picture every frame so it covers the
// parent camera's view.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class Camera;
}  // namespace engine::render

namespace core::maps {

class BackgroundController : public engine::Component {
    SPROUT_COMPONENT(BackgroundController)
public:
    float width = 1, height = 1;
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<BackgroundController>& t) {
        // Its scale fits the screen's shape: not in the state hash.
        t.Field("width", &BackgroundController::width).Field("height", &BackgroundController::height).TransformNotHashed();
    }

private:
    engine::Ref<engine::render::Camera> camera_;
};

}  // namespace core::maps
