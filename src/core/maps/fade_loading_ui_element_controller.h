#pragma once
// The fade transition: a canvas group fades in to cover the screen and out
// to uncover it, on unscaled time.
#include "core/maps/loading_ui_element_controller.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace core::maps {

class FadeLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(FadeLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<FadeLoadingUIElementController>& t);
};

}  // namespace core::maps
