#pragma once
// One change seen on a raw device. Real SDL events, scripted replay lines and
// the recorder all speak in these, so a recording replays to the same state.
#include <cstdint>
#include <string>

#include "engine/input/keys.h"

namespace engine::input {

enum class RawEventType : std::uint8_t {
    KeyDown, KeyUp,
    MouseMove, MouseDown, MouseUp, MouseWheel,
    PadAdded, PadRemoved, PadButtonDown, PadButtonUp, PadAxisMotion,
    TouchDown, TouchMove, TouchUp,
};

// A pad with a controller mapping is a gamepad (named buttons and axes); one
// without is a plain joystick, which is listed as connected but reads nothing.
enum class PadKind : std::uint8_t { Gamepad, Joystick };

constexpr int kMaxPads = 8;

struct RawEvent {
    RawEventType type = RawEventType::KeyDown;
    Key key = Key::None;
    MouseButton mouseButton = MouseButton::Left;
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    PadKind padKind = PadKind::Gamepad;
    // Mouse events SDL makes up from touches: they move the mouse state but do
    // not make the keyboard and mouse the last used device.
    bool fromTouch = false;
    int pad = 0;               // pad slot 0..kMaxPads-1
    std::int64_t finger = 0;   // touch finger id
    float x = 0, y = 0;        // mouse pixels, wheel steps, touch position 0..1
    float value = 0;           // axis value
    std::string name;          // pad name (PadAdded only)

    static RawEvent KeyDownEvent(Key k) { RawEvent e; e.type = RawEventType::KeyDown; e.key = k; return e; }
    static RawEvent KeyUpEvent(Key k) { RawEvent e; e.type = RawEventType::KeyUp; e.key = k; return e; }
    static RawEvent MouseMoveEvent(float px, float py) { RawEvent e; e.type = RawEventType::MouseMove; e.x = px; e.y = py; return e; }
    static RawEvent MouseButtonEvent(MouseButton b, bool down) {
        RawEvent e; e.type = down ? RawEventType::MouseDown : RawEventType::MouseUp; e.mouseButton = b; return e;
    }
    static RawEvent MouseWheelEvent(float dx, float dy) { RawEvent e; e.type = RawEventType::MouseWheel; e.x = dx; e.y = dy; return e; }
    static RawEvent PadAddedEvent(int slot, PadKind kind = PadKind::Gamepad, std::string padName = {}) {
        RawEvent e; e.type = RawEventType::PadAdded; e.pad = slot; e.padKind = kind; e.name = std::move(padName); return e;
    }
    static RawEvent PadRemovedEvent(int slot) { RawEvent e; e.type = RawEventType::PadRemoved; e.pad = slot; return e; }
    static RawEvent PadButtonEvent(int slot, PadButton b, bool down) {
        RawEvent e; e.type = down ? RawEventType::PadButtonDown : RawEventType::PadButtonUp; e.pad = slot; e.padButton = b; return e;
    }
    static RawEvent PadAxisEvent(int slot, PadAxis a, float v) {
        RawEvent e; e.type = RawEventType::PadAxisMotion; e.pad = slot; e.padAxis = a; e.value = v; return e;
    }
    static RawEvent TouchEvent(RawEventType t, std::int64_t id, float px = 0, float py = 0) {
        RawEvent e; e.type = t; e.finger = id; e.x = px; e.y = py; return e;
    }

    bool operator==(const RawEvent&) const = default;
};

}  // namespace engine::input
