/*
 * Divides two HUD values, giving 0 where no usable ratio exists.
 */
#include "ui/hud/hud_ratio.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"

namespace ui::hud {

float SafeRatio(float value, float divisor, const char* what, bool& logged) {
    // Written as a negation so that a NaN divisor also lands here.
    if (!(divisor > 0)) {
        if (!logged) engine::log::Warning(std::string("HUD: ") + what + " is 0 or less; its ratio shows as 0");
        logged = true;
        return 0;
    }
    const float r = value / divisor;
    return std::isfinite(r) ? r : 0.0f;
}

}  // namespace ui::hud
