#pragma once
// OrbPropController: one prop riding the orb's rim. It advances by the orb's
// speed plus its layer's extra speed, times its parallax, and removes itself
// after one full turn (or when the orb is gone), so props never pile up.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}

namespace ui::title {

class OrbController;
class OrbTintController;
struct OrbProp;

class OrbPropController : public engine::Component {
    SPROUT_COMPONENT(OrbPropController)
public:
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<OrbTintController> orbTintController;
    float totalAmount = 0;  // its angle, degrees
    float parallaxMultiplier = 1;
    engine::Ref<OrbController> orbController;
    float extraSpeed = 0;

    void Setup(OrbController* orb, const OrbProp& prop, float offset, int sortingOrder, float scale, float angle,
               float parallax, float extra);
    void Update() override;

    static void Describe(engine::TypeBuilder<OrbPropController>& t);
};

}  // namespace ui::title
