/*
 * Divides a timer by its maximum, with a guard that logs an unusable maximum once per warned flag.
 */
#include "player/crops/crop_ratio.h"

#include <string>

#include "diagnostics/logging/debug_plus.h"

namespace player::crops {

float CropRatio(float value, float maximum, bool& warned, const engine::Component* source, std::string_view what) {
    // 1 of 4 gives 0.25 and 5 of 4 gives 1.25; a NaN maximum fails the test too.
    if (maximum > 0) return value / maximum;
    if (!warned) {
        warned = true;
        diagnostics::logging::DebugPlus::Log(std::string(what) + " is " + std::to_string(maximum) +
                                                 ": taken as a ratio of 0",
                                             diagnostics::logging::LogTypeGame::Gameplay, source);
    }
    return 0;
}

}  // namespace player::crops
