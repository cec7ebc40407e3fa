#pragma once
// OnScreenStick: a ring that a finger drags from. The knob follows the finger
// up to `movementRange` (canvas units) from the ring's centre; the value is
// that offset divided by the range (length <= 1, x right, y up). It drives
// four actions, one per direction (right = max(x, 0), left = max(-x, 0),
// up and down the same with y), so a two-axis action over them reads the
// stick's value. Letting go puts the knob back and every action to zero.
//
//   {"type": "OnScreenStick", "actionLeft": "Move Left", "actionRight": "Move Right",
//    "actionDown": "Move Down", "actionUp": "Move Up", "movementRange": 80, "knob": "./Knob"}
#include <string>

#include "engine/object/handle.h"
#include "engine/touch/touch_control.h"

namespace engine::ui {
class RectTransform;
}

namespace engine::touch {

class OnScreenStick : public TouchControl {
    SPROUT_COMPONENT(OnScreenStick)
public:
    std::string actionLeft, actionRight, actionDown, actionUp;  // names in the current action set
    float movementRange = 80;         // how far the knob travels, canvas units of the ring's space
    Ref<ui::RectTransform> knob;      // moved with the finger; none: nothing moves

    Vec2 Value() const { return value_; }

    // Drive these actions instead of the named ones (null: back to the names).
    void BindActions(input::Action* left, input::Action* right, input::Action* down, input::Action* up);

    static void Describe(TypeBuilder<OnScreenStick>& t);

protected:
    void OnPress(Vec2 screen) override;
    void OnDrag(Vec2 screen) override;
    void OnRelease() override;

private:
    void Write(Vec2 value);

    Vec2 value_;
    ActionTarget left_, right_, down_, up_;
};

}  // namespace engine::touch
