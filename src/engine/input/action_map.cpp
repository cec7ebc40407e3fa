/*
 * Works out the state of named button and 2D actions from their bindings once per input frame and
 * raises their notifications. OnInputFrame walks the actions in the order they were added: buttons
 * take their strongest binding, 2D actions ask ReadVector. An action's new state is stored before
 * its listeners run, while actions later in the list still show the previous frame.
 */
#include "engine/input/action_map.h"

#include <algorithm>
#include <cmath>

namespace engine::input {

ActionMap::ActionMap(InputSystem& input, std::string name) : FrameClient(input), name_(std::move(name)) {}
ActionMap::~ActionMap() = default;

ButtonAction& ActionMap::AddButton(std::string name) {
    // Held by pointer so the returned reference survives growth of actions_.
    actions_.push_back(std::unique_ptr<MapAction>(new ButtonAction(std::move(name))));
    return static_cast<ButtonAction&>(*actions_.back());
}

Vector2Action& ActionMap::AddVector2(std::string name) {
    actions_.push_back(std::unique_ptr<MapAction>(new Vector2Action(std::move(name))));
    return static_cast<Vector2Action&>(*actions_.back());
}

MapAction* ActionMap::FindAction(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

// The kind check makes the cast valid. The first action with the name decides, so a 2D action
// added earlier hides a button of the same name.
ButtonAction* ActionMap::FindButton(std::string_view name) const {
    MapAction* a = FindAction(name);
    return a && a->Kind() == MapActionKind::Button ? static_cast<ButtonAction*>(a) : nullptr;
}

Vector2Action* ActionMap::FindVector2(std::string_view name) const {
    MapAction* a = FindAction(name);
    return a && a->Kind() == MapActionKind::Vector2 ? static_cast<Vector2Action*>(a) : nullptr;
}

// Sources compete instead of adding up: the longest vector from the sticks, pads and composites
// wins, and on a tie the first.
Vec2 ActionMap::ReadVector(const Vector2Action& a, const InputSystem& input) const {
    Vec2 best;
    const Gamepads& pads = input.GetPads();
    for (PadStick stick : a.sticks_) {
        PadAxis ax = stick == PadStick::Left ? PadAxis::LeftX : PadAxis::RightX;
        PadAxis ay = stick == PadStick::Left ? PadAxis::LeftY : PadAxis::RightY;
        for (int s = padSlot >= 0 ? padSlot : 0; s < (padSlot >= 0 ? padSlot + 1 : kMaxPads); ++s) {
            Vec2 v{pads.GetAxis(s, ax), -pads.GetAxis(s, ay)};  // y up
            float len = v.Length();
            // Shorter readings count as rest. With a dead zone of 0.2, a length of 0.6 becomes
            // (0.6 - 0.2) / 0.8 = 0.5, direction unchanged.
            if (len <= stickDeadZone) continue;
            // Rescale past the dead zone so the value grows smoothly from 0.
            float scaled = std::min(1.0f, (len - stickDeadZone) / (1.0f - stickDeadZone));
            v = v * (scaled / len);
            if (v.SqrLength() > best.SqrLength()) best = v;
        }
    }
    BindingReader reader{input.GetKeyboard(), input.GetMouse(), pads, padSlot, stickDeadZone};
    for (const auto& c : a.composites_) {
        Vec2 v{reader.Value(c.right) - reader.Value(c.left), reader.Value(c.up) - reader.Value(c.down)};
        if (v.SqrLength() > best.SqrLength()) best = v;
    }
    // Two full keys such as up and right give (1, 1), which becomes about (0.71, 0.71).
    float len = best.Length();
    return len > 1.0f ? best / len : best;
}

void ActionMap::OnInputFrame(const InputSystem& input, float /*unscaledDt*/) {
    BindingReader reader{input.GetKeyboard(), input.GetMouse(), input.GetPads(), padSlot, stickDeadZone};
    for (const auto& ap : actions_) {
        if (ap->Kind() == MapActionKind::Button) {
            auto& b = static_cast<ButtonAction&>(*ap);
            float value = 0;
            bool tapped = false;
            if (enabled_)
                for (const Binding& binding : b.bindings_) {
                    float v = reader.Value(binding);
                    value = std::max(value, v);
                    // The binding went down this frame yet reads 0, so it was pressed and released
                    // between two frames.
                    tapped = tapped || (v == 0 && binding.IsDigital() && reader.WentDown(binding));
                }
            // The second test keeps a threshold of 0 from holding the button at rest.
            bool held = value >= buttonThreshold && value > 0;
            // A tap raises performed and then cancelled in one frame, but not while another
            // binding holds the button or in the frame it is let go.
            tapped = tapped && !held && !b.held_;
            bool wasHeld = b.held_;
            b.value_ = value;
            b.held_ = held;
            b.pressed_ = (held && !wasHeld) || tapped;
            b.released_ = (!held && wasHeld) || tapped;
            if (b.pressed_) b.performed.Invoke(b);
            if (b.released_) b.cancelled.Invoke(b);
        } else {
            auto& v = static_cast<Vector2Action&>(*ap);
            Vec2 value = enabled_ ? ReadVector(v, input) : Vec2{};
            if (value == v.value_) continue;
            v.value_ = value;
            if (value == Vec2{}) v.cancelled.Invoke(value);
            else v.performed.Invoke(value);
        }
    }
}

}  // namespace engine::input
