#pragma once
// OrbSkyController: every frame its target takes the orb's current sky colour.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class Camera;
}

namespace ui::title {

class OrbController;

class OrbSkyController : public engine::Component {
    SPROUT_COMPONENT(OrbSkyController)
public:
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::render::Camera> target;  // the camera whose background follows the sky

    void Setup(OrbController* orb) { orbController = orb; }
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<OrbSkyController>& t) {
        t.Field("orbController", &OrbSkyController::orbController).Field("target", &OrbSkyController::target);
    }
};

}  // namespace ui::title
