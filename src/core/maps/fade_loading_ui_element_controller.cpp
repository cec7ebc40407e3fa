/*
 * Covers the screen by fading a canvas group to alpha 1 and uncovers it by fading to 0. Close and
 * Open report through Closed and Opened when their fade completes; without a group they report at
 * once, so the transition can go on.
 */
#include "core/maps/fade_loading_ui_element_controller.h"

#include "core/maps/loading_transition_tweens.h"
#include "engine/ui/canvas_group.h"

namespace core::maps {

using detail::FadeTo;
using detail::StopTweens;

SPROUT_REGISTER_COMPONENT(FadeLoadingUIElementController, LoadingUIElementController)

void FadeLoadingUIElementController::Describe(engine::TypeBuilder<FadeLoadingUIElementController>& t) {
    t.Field("easeTime", &FadeLoadingUIElementController::easeTime)
        .Field("easeIn", &FadeLoadingUIElementController::easeIn)
        .Field("easeOut", &FadeLoadingUIElementController::easeOut)
        .Field("canvasGroup", &FadeLoadingUIElementController::canvasGroup);
}

void FadeLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    if (!group) {
        Closed();
        return;
    }
    // An opening fade still running would pull alpha back down and report Opened in the middle of
    // closing.
    StopTweens(group);
    group->alpha = 0;
    if (instant) {
        group->alpha = 1;
        Closed();
        return;
    }
    FadeTo(*group, 1, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void FadeLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    if (!group) {
        Opened();
        return;
    }
    StopTweens(group);
    // Alpha is not reset first, unlike in Close, so a half-closed cover opens from where it
    // stands.
    FadeTo(*group, 0, easeTime).SetEase(easeOut).SetLink(this).OnComplete([this] { Opened(); });
}

}  // namespace core::maps
