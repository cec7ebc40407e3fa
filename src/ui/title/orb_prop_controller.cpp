/*
 * Carries a prop around the orb by turning its object about z. Setup must come first: it stores
 * the orb and starting angle and dresses the sprite, and Update then adds to that angle each frame
 * until it reaches 360 or the orb is gone, which destroys the object.
 */
#include "ui/title/orb_prop_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "ui/title/orb_controller.h"
#include "ui/title/orb_tint_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbPropController, engine::Component)

void OrbPropController::Describe(engine::TypeBuilder<OrbPropController>& t) {
    t.Field("spriteRenderer", &OrbPropController::spriteRenderer)
        .Field("orbTintController", &OrbPropController::orbTintController)
        .Field("parallaxMultiplier", &OrbPropController::parallaxMultiplier)
        .Field("extraSpeed", &OrbPropController::extraSpeed);
}

void OrbPropController::Setup(OrbController* orb, const OrbProp& prop, float offset, int sortingOrder, float scale,
                              float angle, float parallax, float extra) {
    orbController = orb;
    totalAmount = angle;
    parallaxMultiplier = parallax;
    extraSpeed = extra;
    if (auto* sprite = spriteRenderer.Get()) {
        sprite->sprite = prop.Sprite;
        sprite->sortingOrder = sortingOrder;
        engine::Transform& t = sprite->gameObject()->transform();
        engine::Vec3 p = t.LocalPosition();
        // Moves the sprite down from its present local position, so a second Setup on the same
        // sprite would lower it again.
        p.y -= offset;
        t.SetLocalPosition(p);
        t.SetLocalScale({scale, scale, 1});
    }
    if (auto* tint = orbTintController.Get()) tint->Setup(orb);
    gameObject()->transform().SetLocalEulerAngles({0, 0, totalAmount});
}

void OrbPropController::Update() {
    OrbController* orb = orbController.Get();
    // Degrees per second on unscaled time: speed 10, extra 2 and parallax 0.5 over 0.1 s add (10 +
    // 2) * 0.5 * 0.1 = 0.6 degrees.
    if (orb) totalAmount += (orb->GetSpeed() + extraSpeed) * parallaxMultiplier * engine::Time::unscaledDeltaTime();
    if (!orb || totalAmount >= 360) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    gameObject()->transform().SetLocalEulerAngles({0, 0, totalAmount});
}

}  // namespace ui::title
