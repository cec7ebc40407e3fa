/*
 * Runs a two-sided fog transition by pairing two slides with a canvas group fade of the same
 * length. Close puts the pieces in their uncovered pose and animates them to the centre; Open
 * sends them back out from wherever they stand. The fade alone reports completion through the base
 * class, and the slides carry no callback.
 */
#include "core/maps/fog_loading_ui_element_controller.h"

#include "core/maps/loading_transition_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace core::maps {

using detail::FadeTo;
using detail::SlideTo;
using detail::StopTweens;
using detail::Width;

SPROUT_REGISTER_COMPONENT(FogLoadingUIElementController, LoadingUIElementController)

void FogLoadingUIElementController::Describe(engine::TypeBuilder<FogLoadingUIElementController>& t) {
    t.Field("easeTime", &FogLoadingUIElementController::easeTime)
        .Field("easeIn", &FogLoadingUIElementController::easeIn)
        .Field("easeOut", &FogLoadingUIElementController::easeOut)
        .Field("canvasGroup", &FogLoadingUIElementController::canvasGroup)
        .Field("fogRight", &FogLoadingUIElementController::fogRight)
        .Field("fogLeft", &FogLoadingUIElementController::fogLeft);
}

void FogLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    auto* right = fogRight.Get();
    auto* left = fogLeft.Get();
    // Running tweens go first, or they would keep writing over the pose set below.
    StopTweens(group);
    StopTweens(right);
    StopTweens(left);
    if (group) group->alpha = 0;
    // One own width off centre: a bank 800 wide starts at x 800 on the right, or at -800 on the
    // left.
    if (right) right->SetAnchoredPosition({Width(*right), 0});
    if (left) left->SetAnchoredPosition({-Width(*left), 0});
    // Without a group there is no fade to report the end, so the cover snaps shut and reports at
    // once.
    if (instant || !group) {
        if (group) group->alpha = 1;
        if (right) right->SetAnchoredPosition({0, 0});
        if (left) left->SetAnchoredPosition({0, 0});
        Closed();
        return;
    }
    if (right) SlideTo(*right, {0, 0}, easeTime).SetEase(easeIn);
    if (left) SlideTo(*left, {0, 0}, easeTime).SetEase(easeIn);
    FadeTo(*group, 1, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void FogLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    auto* right = fogRight.Get();
    auto* left = fogLeft.Get();
    StopTweens(group);
    StopTweens(right);
    StopTweens(left);
    if (right) SlideTo(*right, {Width(*right), 0}, easeTime).SetEase(easeOut);
    if (left) SlideTo(*left, {-Width(*left), 0}, easeTime).SetEase(easeOut);
    // The report cannot wait for a fade that does not exist, so it is made here.
    if (!group) {
        Opened();
        return;
    }
    FadeTo(*group, 0, easeTime).SetEase(easeOut).SetLink(this).OnComplete([this] { Opened(); });
}

}  // namespace core::maps
