/*
 * Animates a single heart: Awake starts the appear tweens, and Refresh compares the new amount
 * with actualFill to choose between a shake, a pop and no reaction. The appear scale, the pop and
 * the shake all run on the same transform, so a reaction first completes whatever is still running
 * there. The fill has its own tween on the image, separate from these.
 */
#include "ui/hud/heart_controller.h"

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(HeartController, engine::Component)

using engine::tween::Tween;

void HeartController::Describe(engine::TypeBuilder<HeartController>& t) {
    t.Field("animTime", &HeartController::animTime)
        .Field("fillEase", &HeartController::fillEase)
        .Field("healingStartSize", &HeartController::healingStartSize)
        .Field("healingEase", &HeartController::healingEase)
        .Field("shakeStrength", &HeartController::shakeStrength)
        .Field("shakeVibrato", &HeartController::shakeVibrato)
        .Field("shakeRandomness", &HeartController::shakeRandomness)
        .Field("appearAnimTime", &HeartController::appearAnimTime)
        .Field("appearStartSize", &HeartController::appearStartSize)
        .Field("appearEase", &HeartController::appearEase)
        .Field("heartFill", &HeartController::heartFill)
        .Field("canvasGroup", &HeartController::canvasGroup);
}

void HeartController::Awake() {
    // A fill image is drawn part way (scene data cannot name an image's kind: "type" is the component's).
    if (auto* fill = heartFill.Get()) fill->type = engine::ui::ImageType::Filled;
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, appearAnimTime)
            .SetEase(appearEase)
            .SetUpdate(engine::tween::Unscaled);
    }
    transform().SetLocalScale(appearStartSize);
    Tween::Scale(transform(), engine::Vec3{1, 1, 1}, appearAnimTime).SetEase(appearEase).SetUpdate(engine::tween::Unscaled);
}

// Jumps the appear tweens to their end, leaving alpha and scale at 1, so an instant refresh shows
// a finished heart straight away.
void HeartController::CompleteAppear() {
    if (auto* group = canvasGroup.Get()) engine::tween::Kill(group, true);
    engine::tween::Kill(transform(), true);
}

void HeartController::Refresh(float amount, bool instant) {
    if (amount < actualFill) {
        // Completed, not just stopped: an appear cut off halfway would leave the heart too small,
        // and a shake cut off halfway would leave it tilted.
        engine::tween::Kill(transform(), true);
        if (!instant)
            Tween::ShakeRotation(transform(), animTime, shakeStrength, shakeVibrato, shakeRandomness, false, true)
                .SetUpdate(engine::tween::Unscaled);
    } else if (amount > actualFill) {
        engine::tween::Kill(transform(), true);
        if (!instant) {
            transform().SetLocalScale(healingStartSize);
            Tween::Scale(transform(), engine::Vec3{1, 1, 1}, animTime).SetEase(healingEase).SetUpdate(engine::tween::Unscaled);
        }
    } else {
        // actualFill starts at 1, so a new heart that is given a full amount lands here; unless
        // the refresh is instant, its appear animation plays on undisturbed.
        if (instant) CompleteAppear();
        return;
    }
    if (auto* fill = heartFill.Get()) {
        // Stopped without completing, so the fill moves on from the level drawn now and does not
        // jump to the old target first.
        engine::tween::Kill(fill);
        if (instant)
            fill->SetFillAmount(amount);
        else
            Tween::To(fill, &engine::ui::Image::fillAmount, amount, animTime)
                .SetEase(fillEase)
                .SetUpdate(engine::tween::Unscaled);
    }
    // Holds the target, not the level drawn midway through the tween. After 1 to 0.5, a refresh to
    // 0.75 counts as healing even if the image has not yet dropped below 0.75.
    actualFill = amount;
    if (instant) CompleteAppear();
}

}  // namespace ui::hud
