#pragma once
// The fog transition: two banks of fog slide in from the sides while the
// canvas group fades in, and slide back out as it fades out, on unscaled
// time.
#include "core/maps/loading_ui_element_controller.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace core::maps {

class FogLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(FogLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> fogRight;
    engine::Ref<engine::ui::RectTransform> fogLeft;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<FogLoadingUIElementController>& t);
};

}  // namespace core::maps
