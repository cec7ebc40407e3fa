#pragma once
// What the interface's event system reads each frame: a navigation step
// (with the usual held repeat), submit and cancel. Read from the raw devices
// with the keys and buttons in UiInputConfig.
#include <vector>

#include "engine/base/math.h"
#include "engine/input/held_repeat.h"
#include "engine/input/keys.h"

namespace engine::input {

class Keyboard;
class Gamepads;

enum class NavDirection : std::uint8_t { None, Left, Right, Up, Down };

struct UiInput {
    NavDirection move = NavDirection::None;  // a step this frame: on the push, then repeats while held
    Vec2 moveVector;                         // held direction, x right, y up, each -1..1
    bool submit = false;                     // went down this frame
    bool cancel = false;
};

struct UiInputConfig {
    std::vector<Key> submitKeys{Key::Return, Key::KeypadEnter, Key::Space};
    std::vector<Key> cancelKeys{Key::Escape};
    std::vector<PadButton> submitButtons{PadButton::A};
    std::vector<PadButton> cancelButtons{PadButton::B};
    Key left = Key::LeftArrow, right = Key::RightArrow, up = Key::UpArrow, down = Key::DownArrow;
    float stickThreshold = 0.5f;  // left stick past this counts as a direction
    RepeatTiming repeat{0.5f, 0.1f};
};

class UiInputFeed {
public:
    // `suppressed`: a binding capture took this frame's keys, so the menu must
    // not also act on them.
    void Update(const Keyboard& keys, const Gamepads& pads, const UiInputConfig& config, float unscaledDt,
                bool suppressed);
    const UiInput& Current() const { return current_; }

private:
    UiInput current_;
    NavDirection heldDirection_ = NavDirection::None;
    HeldRepeat repeat_;
};

}  // namespace engine::input
