/*
 * Ties a sprite to an orb's circles colour: the orb comes from the registered field or from Setup,
 * and LateUpdate pulls the colour from it, so the orb need not know who follows it.
 */
#pragma once
// OrbCirclesController: every frame its target takes the orb's current circles colour.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}

namespace ui::title {

class OrbController;

class OrbCirclesController : public engine::Component {
    SPROUT_COMPONENT(OrbCirclesController)
public:
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::render::SpriteRenderer> target;

    void Setup(OrbController* orb) { orbController = orb; }
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<OrbCirclesController>& t) {
        t.Field("orbController", &OrbCirclesController::orbController).Field("target", &OrbCirclesController::target);
    }
};

}  // namespace ui::title
