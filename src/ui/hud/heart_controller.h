#pragma once
// HeartController: one heart of the hearts row. Appears with a fade and a
// scale on creation; a refresh to less shakes it, to more pops it, and its
// fill follows. All of it on unscaled time.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace ui::hud {

class HeartController : public engine::Component {
    SPROUT_COMPONENT(HeartController)
public:
    float animTime = 0.25f;
    engine::tween::Ease fillEase = engine::tween::Ease::OutQuad;
    engine::Vec3 healingStartSize{0, 0, 0};
    engine::tween::Ease healingEase = engine::tween::Ease::OutBack;
    engine::Vec3 shakeStrength{0, 0, 0};
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    float appearAnimTime = 0.5f;
    engine::Vec3 appearStartSize{0, 0, 0};
    engine::tween::Ease appearEase = engine::tween::Ease::OutBack;
    engine::Ref<engine::ui::Image> heartFill;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float actualFill = 1;

    void Awake() override;
    // `amount` 0..1 of this heart.
    void Refresh(float amount, bool instant);

    static void Describe(engine::TypeBuilder<HeartController>& t);

private:
    void CompleteAppear();
};

}  // namespace ui::hud
