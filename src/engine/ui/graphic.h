#pragma once
// Graphic: something an interface element draws (an image, a text). Its
// `color` is the authored colour that code and tweens change; a separate
// tint, which selectables fade between their colour-block colours, multiplies
// it when drawn, so a button's look never overwrites the colour a tween set.
// With `raycastTarget` the element takes pointer hits over its rectangle.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
    SPROUT_COMPONENT(Graphic)
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The tint (white when nothing faded it).
    Color Tint() const { return tint_; }
    // Fades the tint to `target` over `duration` seconds (0: at once), on
    // unscaled time when `ignoreTimeScale`. Without `useAlpha` the tint's
    // alpha stays.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    bool IsFading() const { return fading_; }
    // Advances a running fade; called by the interface system once a frame.
    void AdvanceFade(float scaledDt, float unscaledDt);

    RectTransform& rectTransform();

    // Appends what it draws. `ctx.multiplier` already holds tint and alpha.
    virtual void AppendDraw(const UiDrawContext& ctx, UiDrawList& list) = 0;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Graphic>& t);

private:
    friend class UiSystem;
    Ref<RectTransform> rect_;
    bool fadeListed_ = false;  // in the interface system's list of running fades
    Color tint_ = Color::White();
    Color fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fading_ = false, fadeUnscaled_ = true;
    bool retained_ = false;
};

}  // namespace engine::ui
