/*
 * Shows the name of a newly entered map on a panel and hides it again. Start asks the game manager
 * for the name, then either opens the panel and starts a countdown or hides it at once. Update
 * runs the countdown while needsToClose is set, and a pause cuts it short. open_ turns false as
 * soon as closing begins, although the panel may still be fading.
 */
#include "core/maps/area_name_controller.h"

#include "core/hub/game_manager.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(AreaNameController, engine::Component)

using engine::tween::Tween;

void AreaNameController::Describe(engine::TypeBuilder<AreaNameController>& t) {
    t.Field("timer", &AreaNameController::timer)
        .Field("nameText", &AreaNameController::nameText)
        .Field("canvasGroup", &AreaNameController::canvasGroup)
        .Field("closeTime", &AreaNameController::closeTime)
        .Field("closeEase", &AreaNameController::closeEase);
}

void AreaNameController::Start() {
    hub::GameManager* gm = hub::GameManager::Instance();
    shown_ = gm ? gm->GetNewMapName() : std::string();
    if (shown_.empty()) {
        ClosePanel(true);
        return;
    }
    if (auto* text = nameText.Get()) text->SetText(shown_);
    OpenPanel();
    left_ = timer;
    needsToClose = true;
}

void AreaNameController::OpenPanel() {
    open_ = true;
    if (auto* group = canvasGroup.Get()) {
        // A closing fade still running would go on lowering alpha after it is set to 1 here.
        engine::tween::Kill(group);
        group->alpha = 1;
    }
}

void AreaNameController::ClosePanel(bool instant) {
    open_ = false;
    // Cleared here so that Update starts the fade once and does not restart it every frame.
    needsToClose = false;
    auto* group = canvasGroup.Get();
    if (!group) return;
    engine::tween::Kill(group);
    if (instant || closeTime <= 0)
        group->alpha = 0;
    else
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, closeTime)
            .SetEase(closeEase)
            .SetUpdate(engine::tween::Unscaled);
}

void AreaNameController::Update() {
    hub::GameManager* gm = hub::GameManager::Instance();
    if (gm && gm->GetPaused()) {
        // Closed at once, also when its closing fade (unscaled) is still running.
        const engine::ui::CanvasGroup* group = canvasGroup.Get();
        // Closing also clears needsToClose, so the name does not return after the pause.
        if (open_ || (group && group->alpha > 0)) ClosePanel(true);
        return;
    }
    if (!needsToClose) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) ClosePanel(false);
}

}  // namespace core::maps
