#pragma once
// FPSCounterController: the frame-rate counter's text, "PREFIX fps:60.0".
// The rate comes from a smoothed unscaled frame time; the text is rewritten
// every `_freqUpdate` frames (on frames whose number is a multiple of it),
// every frame with -1, and only on frame 0 with 0. Shown by the cheats.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace diagnostics::debug_menu {

class FPSCounterController : public engine::Component {
    SPROUT_COMPONENT(FPSCounterController)
public:
    static constexpr float kSmoothing = 0.1f;

    int _freqUpdate = 60;  // frames between text updates
    engine::Ref<engine::ui::Text> _fpstxt;
    std::string addTxt;
    float _fpszam = 0;     // frames per second
    float _deltaTime = 0;  // smoothed unscaled frame time

    void Start() override;
    void Update() override;

    // Whether the text is rewritten on frame `frame` with that frequency.
    static bool RewritesOn(long long frame, int freqUpdate);
    // "{0} fps:{1:N1}": the prefix, then the rate with one decimal and
    // thousands separated by commas.
    static std::string Format(const std::string& prefix, double fps);

    static void Describe(engine::TypeBuilder<FPSCounterController>& t);
};

}  // namespace diagnostics::debug_menu
