#pragma once
// One physical control bound to an action: a key, a mouse button, a pad
// button (d-pad included) or one direction of a pad axis.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/keys.h"

namespace engine::input {

class Keyboard;
class Mouse;
class Gamepads;
enum class InputKind : std::uint8_t;

enum class BindingKind : std::uint8_t { Key, Mouse, PadButton, PadAxis };
enum class PadStick : std::uint8_t { Left, Right };
enum class StickDirection : std::uint8_t { Left, Right, Up, Down };

struct Binding {
    BindingKind kind = BindingKind::Key;
    Key key = Key::None;
    MouseButton mouse = MouseButton::Left;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    std::int8_t sign = 1;  // PadAxis: which half of the axis, +1 or -1

    static Binding FromKey(Key k) { Binding b; b.kind = BindingKind::Key; b.key = k; return b; }
    static Binding FromMouse(MouseButton m) { Binding b; b.kind = BindingKind::Mouse; b.mouse = m; return b; }
    static Binding FromPadButton(PadButton p) { Binding b; b.kind = BindingKind::PadButton; b.button = p; return b; }
    static Binding FromPadAxis(PadAxis a, int sign) {
        Binding b; b.kind = BindingKind::PadAxis; b.axis = a; b.sign = sign < 0 ? -1 : 1; return b;
    }
    // "Left stick up": up is the negative half of SDL's y axis.
    static Binding FromStick(PadStick stick, StickDirection dir);

    bool IsDigital() const { return kind != BindingKind::PadAxis; }
    InputKind Source() const;  // KeyboardMouse or Controller

    bool operator==(const Binding& o) const;
};

// The saved form of one binding: "key:LeftArrow", "mouse:left", "pad:dpleft",
// "axis:-lefty" (left stick up), "axis:+righttrigger".
std::string BindingToText(const Binding& b);
std::optional<Binding> BindingFromText(std::string_view text);

// What a binding reads now. `padSlot` -1 reads every pad (the strongest
// wins); `deadZone` applies to axes, rescaled so the value starts at 0 just
// past it. `fromSlot` receives the pad that gave the value (-1 for none).
struct BindingReader {
    const Keyboard& keys;
    const Mouse& mouse;
    const Gamepads& pads;
    int padSlot = -1;
    float deadZone = 0.2f;

    float Value(const Binding& b, int* fromSlot = nullptr) const;
    bool WentDown(const Binding& b) const;  // digital bindings: went down this frame
};

}  // namespace engine::input
