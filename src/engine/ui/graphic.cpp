/*
 * Runs the tint fade of a graphic and finds its rectangle. CrossFadeColor stores start, goal and
 * duration and puts the graphic on UiSystem's list; AdvanceFade then moves the tint until it lands
 * on the goal.
 */
#include "engine/ui/graphic.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(Graphic, engine::Component)

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    EnsureRectTransform(*gameObject());
    UiSystem::Get().Retain();
    retained_ = true;
}

void Graphic::OnDestroy() {
    if (!retained_) return;
    retained_ = false;
    if (auto* ui = UiSystem::Find()) ui->Release();
}

// Keeps the rectangle it found and looks again once that one is gone or being destroyed.
RectTransform& Graphic::rectTransform() {
    if (RectTransform* r = rect_.Get(); r && !r->IsDestroying()) return *r;
    RectTransform& r = EnsureRectTransform(*gameObject());
    rect_ = &r;
    return r;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Done before the comparisons below, so they see the goal with the alpha that is kept.
    if (!useAlpha) target.a = tint_.a;
    if (duration <= 0 || !IsActiveAndEnabled()) {
        tint_ = target;
        fading_ = false;
        return;
    }
    if (fading_ && fadeTo_ == target) return;  // already on its way there
    if (!fading_ && tint_ == target) return;
    // A new goal in mid-fade starts from the tint reached so far, so the colour does not jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
    // A fade restarted while still listed must not be listed twice.
    if (!fadeListed_)
        if (auto* ui = UiSystem::Find()) ui->AddFading(this);
}

void Graphic::AdvanceFade(float scaledDt, float unscaledDt) {
    if (!fading_) return;
    fadeElapsed_ += fadeUnscaled_ ? unscaledDt : scaledDt;
    float t = fadeElapsed_ / fadeDuration_;
    // Summed frame times may fall just short of the duration; the margin ends the fade anyway, on
    // the exact goal.
    if (t >= 1 - 1e-5f) {
        tint_ = fadeTo_;
        fading_ = false;
        return;
    }
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
}

}  // namespace engine::ui
