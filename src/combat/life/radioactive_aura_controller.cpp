/*
 * Pulses a picture's size and opacity with one sine wave, and grows or shrinks it by tweening the
 * field scale. Open and Close flip open_ and hand over to TweenTo, which moves scale to 1 or 0;
 * Update reads scale every frame and writes to the sprite, or to the image when there is no
 * sprite. Awake sets open_ and scale together, so the guards in Open and Close start in step with
 * what is drawn.
 */
#include "combat/life/radioactive_aura_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"

namespace combat::life {

SPROUT_REGISTER_COMPONENT(RadioactiveAuraController, engine::Component)

void RadioactiveAuraController::Describe(engine::TypeBuilder<RadioactiveAuraController>& t) {
    t.Field("freq", &RadioactiveAuraController::freq)
        .Field("scaleAmp", &RadioactiveAuraController::scaleAmp)
        .Field("minAlpha", &RadioactiveAuraController::minAlpha)
        .Field("maxAlpha", &RadioactiveAuraController::maxAlpha)
        .Field("startOpen", &RadioactiveAuraController::startOpen)
        .Field("animTime", &RadioactiveAuraController::animTime)
        .Field("openEase", &RadioactiveAuraController::openEase)
        .Field("closeEase", &RadioactiveAuraController::closeEase)
        .Field("auraSprite", &RadioactiveAuraController::auraSprite)
        .Field("auraImage", &RadioactiveAuraController::auraImage)
        .Method("Open", &RadioactiveAuraController::Open)
        .Method("Close", &RadioactiveAuraController::Close);
}

void RadioactiveAuraController::Awake() {
    open_ = startOpen;
    scale = startOpen ? 1.0f : 0.0f;
}

// The tween writes into this component's scale, so it has to stop before the component goes away.
void RadioactiveAuraController::OnDestroy() { tween_.Kill(); }

void RadioactiveAuraController::Update() {
    engine::GameObject* picture = nullptr;
    float t = 0;
    if (auto* s = auraSprite.Get()) {
        picture = s->gameObject();
        t = static_cast<float>(engine::Time::time());
    } else if (auto* i = auraImage.Get()) {
        picture = i->gameObject();
        t = static_cast<float>(engine::Time::unscaledTime());
    }
    if (!picture) return;
    const float w = std::sin(t * freq);
    // With the default scaleAmp of 1 the size swings between 0 and twice scale; a scale of 0 hides
    // the picture wherever the wave stands.
    const float size = scale * (1 + w * scaleAmp);
    picture->transform().SetLocalScale({size, size, 1});
    // Only the upper half of the wave raises the alpha: with the defaults, w = 0.5 gives 0.375 and
    // a negative w stays at 0.25.
    const engine::Color color{1, 1, 1, minAlpha + std::clamp(w, 0.0f, 1.0f) * (maxAlpha - minAlpha)};
    if (auto* s = auraSprite.Get())
        s->color = color;
    else if (auto* i = auraImage.Get())
        i->SetColor(color);
}

void RadioactiveAuraController::TweenTo(float target, bool instant, const engine::tween::EaseCurve& ease) {
    // Comes before both branches, as a tween still running would overwrite an instant value or
    // compete with the new tween for scale.
    tween_.Kill();
    if (instant) {
        scale = target;
        return;
    }
    tween_ = engine::tween::Tween::To(this, &RadioactiveAuraController::scale, target, animTime)
                 .SetEase(ease)
                 .SetUpdate(engine::tween::Unscaled);
}

void RadioactiveAuraController::Open(bool instant) {
    if (open_) return;
    open_ = true;
    TweenTo(1, instant, openEase);
}

void RadioactiveAuraController::Close(bool instant) {
    if (!open_) return;
    open_ = false;
    TweenTo(0, instant, closeEase);
}

}  // namespace combat::life
