#pragma once
// ConfusedOverlayController: fades in while something confuses the player and
// out when nothing does; its symbol spins on game time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace player::character {
class PlayerController;
}  // namespace player::character

namespace ui::hud {

class ConfusedOverlayController : public engine::Component {
    SPROUT_COMPONENT(ConfusedOverlayController)
public:
    float spinSpeed = 8;  // degrees per second
    float animTime = 1;
    engine::tween::Ease fadeInEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease fadeOutEase = engine::tween::Ease::InQuad;
    engine::Ref<engine::ui::RectTransform> confusedRectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<player::character::PlayerController> playerController;
    bool open = false;

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<ConfusedOverlayController>& t);

private:
    void Fade(float to, engine::tween::Ease ease);
};

}  // namespace ui::hud
