#pragma once
// The train transition: a picture slides across from the left to cover the
// screen and on out to the right to uncover it, on unscaled time.
#include "core/maps/loading_ui_element_controller.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace core::maps {

class TrainLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(TrainLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<TrainLoadingUIElementController>& t);
};

}  // namespace core::maps
