#pragma once
// RadioactiveAuraController: a pulsing aura picture around a living thing,
// opened and closed with a grow or shrink tween on unscaled time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/tween/tween.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render
namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace combat::life {

class RadioactiveAuraController : public engine::Component {
    SPROUT_COMPONENT(RadioactiveAuraController)
public:
    float freq = 8;
    float scaleAmp = 1;
    float minAlpha = 0.25f;
    float maxAlpha = 0.5f;
    bool startOpen = false;
    float animTime = 1;
    engine::tween::EaseCurve openEase;
    engine::tween::EaseCurve closeEase;
    // The aura picture: a world sprite (scaled time) or an interface image (unscaled time).
    engine::Ref<engine::render::SpriteRenderer> auraSprite;
    engine::Ref<engine::ui::Image> auraImage;
    float scale = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Open(bool instant);
    void Close(bool instant);
    bool IsOpen() const { return open_; }

    static void Describe(engine::TypeBuilder<RadioactiveAuraController>& t);

private:
    void TweenTo(float target, bool instant, const engine::tween::EaseCurve& ease);
    bool open_ = false;
    engine::tween::Tween tween_;
};

}  // namespace combat::life
