/*
 * Declares a component that links one orb to one sprite renderer, both held as references that are
 * looked up again on each LateUpdate.
 */
#pragma once
// OrbTintController: every frame its target takes the orb's current tint colour.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}

namespace ui::title {

class OrbController;

class OrbTintController : public engine::Component {
    SPROUT_COMPONENT(OrbTintController)
public:
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::render::SpriteRenderer> target;

    // Lets a spawner hand over the orb at run time, as OrbPropController::Setup does; target is
    // left as it was.
    void Setup(OrbController* orb) { orbController = orb; }
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<OrbTintController>& t) {
        t.Field("orbController", &OrbTintController::orbController).Field("target", &OrbTintController::target);
    }
};

}  // namespace ui::title
