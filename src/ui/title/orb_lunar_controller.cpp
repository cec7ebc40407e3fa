/*
 * Swaps a sprite between sun and moon by squeezing its x scale to 0, changing picture and colour
 * there, then stretching it back to 1. Start shows the orb's present state without animation;
 * after that Update compares the orb with the stored sleeping flag and begins a change when they
 * differ.
 */
#include "ui/title/orb_lunar_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbLunarController, engine::Component)

using engine::tween::Tween;
using engine::tween::Unscaled;

void OrbLunarController::Describe(engine::TypeBuilder<OrbLunarController>& t) {
    t.Field("sunSprite", &OrbLunarController::sunSprite)
        .Field("sunColor", &OrbLunarController::sunColor)
        .Field("moonSprite", &OrbLunarController::moonSprite)
        .Field("moonColor", &OrbLunarController::moonColor)
        .Field("animTime", &OrbLunarController::animTime)
        .Field("disappearEase", &OrbLunarController::disappearEase)
        .Field("appearEase", &OrbLunarController::appearEase)
        .Field("orbController", &OrbLunarController::orbController)
        .Field("spriteRenderer", &OrbLunarController::spriteRenderer);
}

void OrbLunarController::Show(bool moon) {
    if (auto* sprite = spriteRenderer.Get()) {
        sprite->sprite = moon ? moonSprite : sunSprite;
        sprite->color = moon ? moonColor : sunColor;
    }
}

void OrbLunarController::Start() {
    const OrbController* orb = orbController.Get();
    sleeping = orb && orb->GetSleeping();
    Show(sleeping);
    // Only x is reset, to the 1 that Widen returns to; y and z keep their scale.
    engine::Vec3 s = gameObject()->transform().LocalScale();
    gameObject()->transform().SetLocalScale({1, s.y, s.z});
}

void OrbLunarController::Widen() {
    Tween::ScaleX(gameObject()->transform(), 1, animTime).SetEase(appearEase).SetUpdate(Unscaled);
}

void OrbLunarController::Update() {
    const OrbController* orb = orbController.Get();
    if (!orb || orb->GetSleeping() == sleeping) return;
    sleeping = orb->GetSleeping();
    // Stops a change in progress first, so that two tweens do not drive the x scale at once.
    engine::tween::Kill(gameObject());
    const engine::render::SpriteRenderer* sprite = spriteRenderer.Get();
    const engine::render::Sprite* wanted = sleeping ? moonSprite : sunSprite;
    // The state flipped back before the swap: if day returns while the sun is still narrowing, the
    // sun is already the right picture and only widens again.
    if (sprite && sprite->sprite == wanted) {
        Widen();
        return;
    }
    Tween::ScaleX(gameObject()->transform(), 0, animTime).SetEase(disappearEase).SetUpdate(Unscaled).OnComplete([this] {
        Show(sleeping);
        Widen();
    });
}

}  // namespace ui::title
