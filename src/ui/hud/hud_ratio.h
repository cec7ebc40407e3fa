#pragma once
// The HUD's ratios (hearts from health, a bar's fill) with a divisor of 0 or
// less counted as 0, logged once per element so a bad setting is seen, not
// repeated every frame.
namespace ui::hud {

// value / divisor; 0 when the divisor is 0 or less (or the result not finite).
// `what` names the setting in the log line, written only while `logged` is false.
float SafeRatio(float value, float divisor, const char* what, bool& logged);

}  // namespace ui::hud
