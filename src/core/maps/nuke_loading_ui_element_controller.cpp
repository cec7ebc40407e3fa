/*
 * Covers the screen with a flash and later uncovers it. Close raises the group's alpha from 0 to 1
 * in the explosion colour, then Finish swaps the colour and reports Closed; Open lowers the alpha
 * to 0 and reports Opened. Both stop the group's running tweens first, so the two fades do not
 * fight over one alpha.
 */
#include "core/maps/nuke_loading_ui_element_controller.h"

#include "core/maps/loading_transition_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace core::maps {

using detail::FadeTo;
using detail::StopTweens;

SPROUT_REGISTER_COMPONENT(NukeLoadingUIElementController, LoadingUIElementController)

void NukeLoadingUIElementController::Describe(engine::TypeBuilder<NukeLoadingUIElementController>& t) {
    t.Field("explosionColor", &NukeLoadingUIElementController::explosionColor)
        .Field("explosionTime", &NukeLoadingUIElementController::explosionTime)
        .Field("explosionEase", &NukeLoadingUIElementController::explosionEase)
        .Field("fadeColor", &NukeLoadingUIElementController::fadeColor)
        .Field("fadeInTime", &NukeLoadingUIElementController::fadeInTime)
        .Field("fadeInEase", &NukeLoadingUIElementController::fadeInEase)
        .Field("explosionAudio", &NukeLoadingUIElementController::explosionAudio)
        .Field("ringingAudio", &NukeLoadingUIElementController::ringingAudio)
        .Field("canvasGroup", &NukeLoadingUIElementController::canvasGroup)
        .Field("image", &NukeLoadingUIElementController::image);
}

void NukeLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    StopTweens(group);
    if (auto* img = image.Get()) img->color = explosionColor;
    if (group) group->alpha = 0;
    explosionAudio.PlayInstance();
    // Without a group there is no fade to wait for, so Closed is still reported, at once.
    if (instant || !group) {
        if (group) group->alpha = 1;
        Finish();
        return;
    }
    FadeTo(*group, 1, explosionTime).SetEase(explosionEase).SetLink(this).OnComplete([this] { Finish(); });
}

// The colour changes while the picture is fully opaque, so Open fades out from fadeColor.
void NukeLoadingUIElementController::Finish() {
    explosionAudio.StopInstance();
    if (auto* img = image.Get()) img->color = fadeColor;
    Closed();
}

void NukeLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    StopTweens(group);
    ringingAudio.Play();
    if (!group) {
        Opened();
        return;
    }
    FadeTo(*group, 0, fadeInTime).SetEase(fadeInEase).SetLink(this).OnComplete([this] { Opened(); });
}

// Destruction in mid-flash can come before Finish, which otherwise stops this sound.
void NukeLoadingUIElementController::OnDestroy() { explosionAudio.StopInstance(); }

}  // namespace core::maps
