#pragma once
// The looks the options controls share, all on unscaled time (the options
// popup stops game time): a label's pop from a scale back to 1 and a colour
// fade, and whether the controls take focus at all.
#include "engine/base/math.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace ui::options_screens {

// Scales `box` from `from` to 1 over `time`.
void PopScale(engine::GameObject* box, engine::Vec3 from, float time, engine::tween::Ease ease);
// Fades the graphic's colour to `to` over `time`; at once when time <= 0.
void FadeColor(engine::ui::Graphic* graphic, engine::Color to, float time, engine::tween::Ease ease);
// Controls take focus (are selected, show a selected look) for pad and
// keyboard players; touch players tap and need none.
bool WantsFocus();
// Every channel times `k` but alpha.
inline engine::Color Brighter(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace ui::options_screens
