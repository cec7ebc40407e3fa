/*
 * Condenses keyboard and gamepad state into one navigation step, a held direction, submit and
 * cancel per frame. The direction is compared with last frame's to find a fresh push, and the
 * repeat timer adds further steps while it stays held. Update is meant to run once a frame, since
 * both the remembered direction and the timer advance on each call.
 */
#include "engine/input/ui_input.h"

#include <cmath>

#include "engine/input/gamepads.h"
#include "engine/input/keyboard.h"

namespace engine::input {
namespace {

bool AnyKeyDown(const Keyboard& keys, const std::vector<Key>& list) {
    for (Key k : list)
        if (keys.GetKeyDown(k)) return true;
    return false;
}

bool AnyPadButtonDown(const Gamepads& pads, const std::vector<PadButton>& list) {
    for (PadButton b : list)
        if (pads.AnyGetButtonDown(b)) return true;
    return false;
}

// Opposite directions held together cancel out to 0.
float Signed(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

void UiInputFeed::Update(const Keyboard& keys, const Gamepads& pads, const UiInputConfig& config, float unscaledDt,
                         bool suppressed) {
    // Keys and d-pad give whole steps; the left stick counts past its threshold.
    float x = Signed(keys.GetKey(config.left) || pads.AnyGetButton(PadButton::DpadLeft),
                     keys.GetKey(config.right) || pads.AnyGetButton(PadButton::DpadRight));
    float y = Signed(keys.GetKey(config.down) || pads.AnyGetButton(PadButton::DpadDown),
                     keys.GetKey(config.up) || pads.AnyGetButton(PadButton::DpadUp));
    // The stick's Y axis grows downwards, so it is negated to match y up. The stick is used on an
    // axis only when keys and d-pad leave that axis at 0; with a threshold of 0.5, a reading of
    // 0.6 becomes a full 1.
    float sx = pads.AnyGetAxis(PadAxis::LeftX), sy = -pads.AnyGetAxis(PadAxis::LeftY);
    if (x == 0 && std::fabs(sx) >= config.stickThreshold) x = sx > 0 ? 1.0f : -1.0f;
    if (y == 0 && std::fabs(sy) >= config.stickThreshold) y = sy > 0 ? 1.0f : -1.0f;

    NavDirection dir = NavDirection::None;
    // The stronger axis wins; a perfect diagonal goes sideways.
    if (x != 0 && std::fabs(x) >= std::fabs(y)) dir = x > 0 ? NavDirection::Right : NavDirection::Left;
    else if (y != 0) dir = y > 0 ? NavDirection::Up : NavDirection::Down;

    // Changing direction without letting go, such as Left straight to Up, also counts as fresh and
    // steps at once.
    bool fresh = dir != NavDirection::None && dir != heldDirection_;
    bool repeat = repeat_.Update(dir != NavDirection::None, fresh, unscaledDt, config.repeat);
    heldDirection_ = dir;

    current_ = UiInput{};
    current_.moveVector = {x, y};
    // The timer and heldDirection_ are already updated by now, so a direction held through a
    // suppressed frame does not look like a new push on the next one. moveVector stays filled in;
    // the step, submit and cancel stay at their defaults.
    if (suppressed) return;
    current_.move = (fresh || repeat) ? dir : NavDirection::None;
    current_.submit = AnyKeyDown(keys, config.submitKeys) || AnyPadButtonDown(pads, config.submitButtons);
    current_.cancel = AnyKeyDown(keys, config.cancelKeys) || AnyPadButtonDown(pads, config.cancelButtons);
}

}  // namespace engine::input
