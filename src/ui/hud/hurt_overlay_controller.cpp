/*
 * Writes two alphas every frame: the outer group's from the player manager's danger, or 0 without
 * a manager, and the inner group's from a sine of game time. The two are computed independently.
 */
#include "ui/hud/hurt_overlay_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "player/progress/player_manager.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(HurtOverlayController, engine::Component)

void HurtOverlayController::Describe(engine::TypeBuilder<HurtOverlayController>& t) {
    t.Field("freq", &HurtOverlayController::freq)
        .Field("amp", &HurtOverlayController::amp)
        .Field("hurtCanvasGroup", &HurtOverlayController::hurtCanvasGroup)
        .Field("canvasGroup", &HurtOverlayController::canvasGroup);
}

void HurtOverlayController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

// With amp 0.25 the result swings between 0.5 and 1. freq is in radians per second, so 8 makes
// about 1.27 pulses a second. An amp above 0.5 dips below 0, which is why Update clamps it.
float HurtOverlayController::Pulse(double time) const {
    return 1 - amp + amp * static_cast<float>(std::sin(time * freq));
}

void HurtOverlayController::Update() {
    const player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    if (auto* group = canvasGroup.Get()) group->alpha = pm ? std::clamp(pm->GetDanger(), 0.0f, 1.0f) : 0.0f;
    if (auto* inner = hurtCanvasGroup.Get()) inner->alpha = std::clamp(Pulse(engine::Time::time()), 0.0f, 1.0f);
}

}  // namespace ui::hud
