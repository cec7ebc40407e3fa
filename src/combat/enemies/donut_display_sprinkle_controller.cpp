/*
 * Animates one held sprinkle on two transforms: the display child slides out and bobs, while this
 * object's own rotation gives its place on the ring. Awake picks a sprite and starts the slide,
 * whose completion turns on the bobbing in Update. The ring's owner calls SetRotationAmount
 * whenever places change.
 */
#include "combat/enemies/donut_display_sprinkle_controller.h"

#include <cmath>

#include "combat/enemies/random_pick.h"
#include "engine/time/time.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(DonutDisplaySprinkleController, engine::Component)

void DonutDisplaySprinkleController::Awake() {
    SetSpriteRandom();
    engine::GameObject* display = displayTransform.Get();
    if (!display) return;
    display->transform().SetLocalPosition(appearPosition);
    engine::tween::Tween::LocalMove(display->transform(), hangOutPosition, animTime)
        .SetEase(appearEase)
        .OnComplete([this] { StartBob(); });
}

void DonutDisplaySprinkleController::Update() {
    // Waits for the slide to end, as both write the display's local position.
    if (!bob) return;
    engine::GameObject* display = displayTransform.Get();
    if (!display) return;
    bobTime += engine::Time::deltaTime();
    // The sine starts at 0, so bobbing begins exactly at hangOutPosition with no jump. With bobAmp
    // 1 it moves between 1 below and 1 above.
    display->transform().SetLocalPosition(hangOutPosition + engine::Vec3{0, bobAmp * std::sin(bobTime * bobFreq), 0});
}

void DonutDisplaySprinkleController::SetSpriteRandom() {
    const engine::render::Sprite* const* pick = RandomPick(sprinkleSprites, "DonutDisplaySprinkleController.sprinkleSprites");
    if (!pick) return;
    if (auto* sprite = spriteRenderer.Get()) sprite->sprite = *pick;
}

void DonutDisplaySprinkleController::SetRotationAmount(float rot, bool instant) {
    // Stops an unfinished turn, which would otherwise go on writing the angle.
    rotationTween_.Kill();
    if (instant || animTime <= 0) {
        engine::Vec3 e = transform().LocalEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y, rot});
        return;
    }
    rotationTween_ = engine::tween::Tween::LocalRotateZ(transform(), rot, animTime).SetEase(rotEase);
}

void DonutDisplaySprinkleController::StartBob() { bob = true; }

const engine::render::Sprite* DonutDisplaySprinkleController::GetSprite() const {
    const auto* sprite = spriteRenderer.Get();
    return sprite ? sprite->sprite : nullptr;
}

}  // namespace combat::enemies
