/*
 * Moves one picture across the screen in two halves: Close slides it in to the centre, Open slides
 * it on and out, and each half ends by reporting Closed or Opened. Close makes the canvas group
 * visible and Open's completion hides it again. Without a rect to move, both report at once, so a
 * caller waiting on them is not left hanging.
 */
#include "core/maps/train_loading_ui_element_controller.h"

#include "core/maps/loading_transition_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace core::maps {

using detail::SlideTo;
using detail::StopTweens;
using detail::Width;

SPROUT_REGISTER_COMPONENT(TrainLoadingUIElementController, LoadingUIElementController)

void TrainLoadingUIElementController::Describe(engine::TypeBuilder<TrainLoadingUIElementController>& t) {
    t.Field("easeTime", &TrainLoadingUIElementController::easeTime)
        .Field("easeIn", &TrainLoadingUIElementController::easeIn)
        .Field("easeOut", &TrainLoadingUIElementController::easeOut)
        .Field("canvasGroup", &TrainLoadingUIElementController::canvasGroup)
        .Field("rectTransform", &TrainLoadingUIElementController::rectTransform);
}

void TrainLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    auto* rect = rectTransform.Get();
    StopTweens(rect);
    if (group) group->alpha = 1;
    if (!rect) {
        Closed();
        return;
    }
    // Every close starts from the left, wherever the last Open left the picture: a width of 800
    // gives x = -2400, and Open later ends at +2400.
    rect->SetAnchoredPosition({-3 * Width(*rect), 0});
    if (instant) {
        rect->SetAnchoredPosition({0, 0});
        Closed();
        return;
    }
    SlideTo(*rect, {0, 0}, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void TrainLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    auto* rect = rectTransform.Get();
    StopTweens(rect);
    // Hides the picture only once the slide out is over; hiding it earlier would cut the slide
    // short.
    auto done = [this] {
        if (auto* g = canvasGroup.Get()) g->alpha = 0;
        Opened();
    };
    if (!rect) {
        done();
        return;
    }
    (void)group;
    SlideTo(*rect, {3 * Width(*rect), 0}, easeTime).SetEase(easeOut).SetLink(this).OnComplete(done);
}

}  // namespace core::maps
