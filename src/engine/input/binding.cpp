/*
 * Builds bindings, converts them to and from saved text, and reads them against the current device
 * state. BindingToText and BindingFromText share their prefixes and name tables, so a change to
 * one needs the matching change in the other or saved bindings stop loading. BindingReader keeps
 * nothing between calls; it asks the devices it refers to.
 */
#include "engine/input/binding.h"

#include <algorithm>
#include <cmath>

#include "engine/input/gamepads.h"
#include "engine/input/input_system.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace engine::input {

// Left and up take the negative half of the axis, right and down the positive: the left stick with
// Up gives LeftY and sign -1.
Binding Binding::FromStick(PadStick stick, StickDirection dir) {
    bool horizontal = dir == StickDirection::Left || dir == StickDirection::Right;
    PadAxis axis = stick == PadStick::Left ? (horizontal ? PadAxis::LeftX : PadAxis::LeftY)
                                           : (horizontal ? PadAxis::RightX : PadAxis::RightY);
    int sign = (dir == StickDirection::Right || dir == StickDirection::Down) ? 1 : -1;
    return FromPadAxis(axis, sign);
}

InputKind Binding::Source() const {
    return (kind == BindingKind::Key || kind == BindingKind::Mouse) ? InputKind::KeyboardMouse : InputKind::Controller;
}

bool Binding::operator==(const Binding& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case BindingKind::Key: return key == o.key;
        case BindingKind::Mouse: return mouse == o.mouse;
        case BindingKind::PadButton: return button == o.button;
        case BindingKind::PadAxis: return axis == o.axis && sign == o.sign;
    }
    return false;
}

std::string BindingToText(const Binding& b) {
    switch (b.kind) {
        case BindingKind::Key: return "key:" + std::string(KeyName(b.key));
        case BindingKind::Mouse: return "mouse:" + std::string(MouseButtonName(b.mouse));
        case BindingKind::PadButton: return "pad:" + std::string(PadButtonName(b.button));
        case BindingKind::PadAxis: return std::string("axis:") + (b.sign < 0 ? "-" : "+") + std::string(PadAxisName(b.axis));
    }
    return {};
}

std::optional<Binding> BindingFromText(std::string_view text) {
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kind = text.substr(0, colon), value = text.substr(colon + 1);
    if (kind == "key") {
        auto k = KeyFromName(value);
        if (!k || *k == Key::None) return std::nullopt;
        return Binding::FromKey(*k);
    }
    if (kind == "mouse") {
        auto m = MouseButtonFromName(value);
        return m ? std::optional(Binding::FromMouse(*m)) : std::nullopt;
    }
    if (kind == "pad") {
        auto p = PadButtonFromName(value);
        return p ? std::optional(Binding::FromPadButton(*p)) : std::nullopt;
    }
    if (kind == "axis") {
        // Needs a sign and at least one character of name, so "axis:lefty" and "axis:+" both fail
        // here. The size check also keeps value[0] in range.
        if (value.size() < 2 || (value[0] != '+' && value[0] != '-')) return std::nullopt;
        auto a = PadAxisFromName(value.substr(1));
        return a ? std::optional(Binding::FromPadAxis(*a, value[0] == '-' ? -1 : 1)) : std::nullopt;
    }
    return std::nullopt;
}

float BindingReader::Value(const Binding& b, int* fromSlot) const {
    if (fromSlot) *fromSlot = -1;
    switch (b.kind) {
        case BindingKind::Key: return keys.GetKey(b.key) ? 1.0f : 0.0f;
        case BindingKind::Mouse: return mouse.GetButton(b.mouse) ? 1.0f : 0.0f;
        case BindingKind::PadButton: {
            // One number serves both results: the pad holding the button, or -1. When any pad may
            // answer, the lowest slot holding it is reported.
            int slot = padSlot >= 0 ? (pads.GetButton(padSlot, b.button) ? padSlot : -1) : pads.FirstButtonHeld(b.button);
            if (fromSlot) *fromSlot = slot;
            return slot >= 0 ? 1.0f : 0.0f;
        }
        case BindingKind::PadAxis: {
            // The pad pushed furthest in this binding's direction.
            int slot = -1;
            float v = 0;
            // A fixed slot makes this loop run once. v starts at 0, so a stick pushed the other
            // way gives a negative d and cannot win; on a tie the lower slot stays.
            for (int s = padSlot >= 0 ? padSlot : 0; s < (padSlot >= 0 ? padSlot + 1 : kMaxPads); ++s) {
                float d = pads.GetAxis(s, b.axis) * static_cast<float>(b.sign);
                if (d > v) { v = d; slot = s; }
            }
            // Inside the dead zone fromSlot stays -1, so a drifting stick names no pad. With
            // deadZone 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
            if (v <= deadZone) return 0.0f;
            if (fromSlot) *fromSlot = slot;
            return std::min(1.0f, (v - deadZone) / (1.0f - deadZone));
        }
    }
    return 0.0f;
}

bool BindingReader::WentDown(const Binding& b) const {
    switch (b.kind) {
        case BindingKind::Key: return keys.GetKeyDown(b.key);
        case BindingKind::Mouse: return mouse.GetButtonDown(b.mouse);
        case BindingKind::PadButton:
            return padSlot >= 0 ? pads.GetButtonDown(padSlot, b.button) : pads.AnyGetButtonDown(b.button);
        // Axes keep no down tick, so there is no edge to report; a press has to be derived from
        // Value.
        case BindingKind::PadAxis: return false;
    }
    return false;
}

}  // namespace engine::input
