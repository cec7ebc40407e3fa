/*
 * Declares a component that links one orb to one sprite renderer, both held as references that are
 * looked up again on each LateUpdate.
 */
#pragma once
// OrbStarsController: every frame its target takes the orb's current stars colour.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}

namespace ui::title {

class OrbController;

class OrbStarsController : public engine::Component {
    SPROUT_COMPONENT(OrbStarsController)
public:
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::render::SpriteRenderer> target;

    // Sets the orb from code instead of through the described field; target is left as it was.
    void Setup(OrbController* orb) { orbController = orb; }
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<OrbStarsController>& t) {
        t.Field("orbController", &OrbStarsController::orbController).Field("target", &OrbStarsController::target);
    }
};

}  // namespace ui::title
