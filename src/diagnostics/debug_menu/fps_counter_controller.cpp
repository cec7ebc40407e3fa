/*
 * Smooths the unscaled frame time on every update and takes the rate as its reciprocal, but
 * rewrites the text only on the frames that RewritesOn picks. Smoothing goes on between rewrites,
 * so the number shown reflects the frames in between too.
 */
#include "diagnostics/debug_menu/fps_counter_controller.h"

#include <cmath>
#include <cstdio>

#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace diagnostics::debug_menu {

SPROUT_REGISTER_COMPONENT(FPSCounterController, engine::Component)

void FPSCounterController::Describe(engine::TypeBuilder<FPSCounterController>& t) {
    using C = FPSCounterController;
    t.Field("_freqUpdate", &C::_freqUpdate).Field("_fpstxt", &C::_fpstxt).Field("addTxt", &C::addTxt);
}

void FPSCounterController::Start() {
    if (auto* services = engine::services::Services::Current()) services->Application().SetScreenNeverSleeps(true);
}

bool FPSCounterController::RewritesOn(long long frame, int freqUpdate) {
    if (freqUpdate == -1) return true;
    // Zero must be caught before the modulo below, which would divide by it.
    if (freqUpdate == 0) return frame == 0;
    return frame % freqUpdate == 0;
}

std::string FPSCounterController::Format(const std::string& prefix, double fps) {
    // Clamping first keeps llround defined for NaN and infinity, and keeps the tenths digit from
    // going negative.
    if (!std::isfinite(fps) || fps < 0) fps = 0;
    // One decimal, rounded half away from zero, then the whole part grouped by three.
    const long long tenths = std::llround(fps * 10);
    char digits[32];
    const int n = std::snprintf(digits, sizeof digits, "%lld", tenths / 10);
    std::string out = prefix;
    out += " fps:";
    // A comma goes before a digit when the digits left are a multiple of three: 1234567 gives
    // 1,234,567.
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
    return out;
}

void FPSCounterController::Update() {
    // Closes a tenth of the gap each frame: from 0.020, a 0.010 frame gives 0.019.
    _deltaTime += (engine::Time::unscaledDeltaTime() - _deltaTime) * kSmoothing;
    _fpszam = _deltaTime > 0 ? 1.0f / _deltaTime : 0.0f;
    if (!RewritesOn(static_cast<long long>(engine::Time::frameCount()), _freqUpdate)) return;
    if (auto* text = _fpstxt.Get()) text->SetText(Format(addTxt, _fpszam));
}

}  // namespace diagnostics::debug_menu
