/*
 * Writes the speedrun status and clock into a text element, as long as the speedrun option is on
 * and a GameManager exists. Update refreshes the cached status text when the status changes, cuts
 * the time into its parts and has Compose join both in next_. The text element gets a new string
 * only when next_ differs from shown_, the text it was last given.
 */
#include "ui/hud/speedrun_timer_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/hub/game_manager.h"
#include "engine/base/utf8.h"
#include "engine/ui/text.h"
#include "ui/options/options_manager.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(SpeedrunTimerController, engine::Component)

void SpeedrunTimerController::Describe(engine::TypeBuilder<SpeedrunTimerController>& t) {
    t.Field("text", &SpeedrunTimerController::text);
}

void SpeedrunTimerController::Awake() {
    shown_.reserve(64);
    next_.reserve(64);
}

void SpeedrunTimerController::Compose(std::string& out, const std::string& status, bool failed, const char* time) {
    out.clear();
    out += status;
    if (failed) return;
    if (!status.empty()) out += '\n';
    out += time;
}

void SpeedrunTimerController::Update() {
    engine::ui::Text* t = text.Get();
    if (!t) return;
    const options::OptionsManager* options = options::OptionsManager::Instance();
    const bool show = options && options->GetSpeedrun() == 1;
    if (t->enabled() != show) t->SetEnabled(show);
    const core::hub::GameManager* gm = core::hub::GameManager::Instance();
    if (!show || !gm) return;

    const auto status = gm->GetSpeedrunStatus();
    if (static_cast<int>(status) != status_) {
        status_ = static_cast<int>(status);
        statusText_ = engine::utf8::ToLower(gm->GetStatusAsString());
    }
    // The same text as GameManager::GetSpeedrunTimeFormatted, into a buffer: no string per frame.
    double seconds = gm->GetSpeedrunTime();
    // Written as a negated test so that NaN becomes 0 as well as negative times.
    if (!(seconds >= 0)) seconds = 0;
    const long long s = static_cast<long long>(seconds);
    // Rounding can reach 1000: 1.9996 s leaves 999.6, which rounds up, and the clamp holds it at
    // 999 so the field keeps three digits.
    const long long thousandths = std::clamp(std::llround(std::fmod(seconds * 1000.0, 1000.0)), 0LL, 999LL);
    char time[48];
    // For example, 3725.25 s gives 62 / 60 = 1 hour, 62 - 60 = 2 minutes and 5 seconds:
    // 01:02:05.250.
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld.%03lld", (s / 60) / 60, s / 60 - (s / 3600) * 60, s % 60,
                  thousandths);
    Compose(next_, statusText_, status == core::hub::SpeedrunStatusType::Failed, time);
    if (next_ == shown_) return;
    shown_ = next_;
    t->AssignText(shown_);
}

}  // namespace ui::hud
