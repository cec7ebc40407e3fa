/*
 * Shows one translated status at a time: DisplayStatus sets the text and restarts lifetimeTimer,
 * Update counts it down and starts the fade once it runs out.
 */
#include "train/daily/daily_status_controller.h"

#include "engine/i18n/localization.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "train/daily/daily_facts.h"
#include "ui/messages/pop_in.h"

namespace train::daily {

SPROUT_REGISTER_COMPONENT(DailyStatusController, engine::Component)

void DailyStatusController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    ConnectStatusLine(this);
}

void DailyStatusController::DisplayStatus(const std::string& statusTerm) {
    if (auto* line = text.Get()) line->SetText(engine::i18n::Localization::Main().Translate(statusTerm));
    if (auto* group = canvasGroup.Get()) {
        // A fade from an earlier status may still be running and would pull the new one's alpha
        // down.
        engine::tween::Kill(group);
        group->alpha = 1;
    }
    lifetimeTimer = lifetime;
}

void DailyStatusController::Update() {
    // Zero means idle, so the fade is started once per status.
    if (lifetimeTimer <= 0) return;
    lifetimeTimer -= engine::Time::unscaledDeltaTime();
    if (lifetimeTimer > 0) return;
    lifetimeTimer = 0;
    if (auto* group = canvasGroup.Get())
        ui::messages::FadeGroup(*group, 0, animTime, ease);
}

}  // namespace train::daily
