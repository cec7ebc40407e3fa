#pragma once
// The share of a timer left, for the crops' fades, spins and flashing. A
// maximum of 0 or less (bad scene data) counts as a ratio of 0 and is
// logged once per owner instead of dividing by zero.
#include <string_view>

namespace engine {
class Component;
}

namespace player::crops {

// `value / maximum`, not clamped; 0 when `maximum` is 0 or less (logged the
// first time `warned` is false, which it then sets).
float CropRatio(float value, float maximum, bool& warned, const engine::Component* source, std::string_view what);

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace player::crops
