#pragma once
// OnScreenButton: an interface element (usually an Image) that holds one
// action down while a finger presses it. The press starts on the element;
// the action stays held, whatever the finger does, until that finger lifts
// (see TouchControl). While held the element shrinks to `pressedScale` so
// the player sees the press.
//
//   {"type": "OnScreenButton", "action": "Use", "pressedScale": 0.9}
#include <string>

#include "engine/touch/touch_control.h"

namespace engine::touch {

class OnScreenButton : public TouchControl {
    SPROUT_COMPONENT(OnScreenButton)
public:
    std::string action;        // name in the current action set
    float pressedScale = 0.9f;  // of the element's scale while held (1: no change)

    // Drive `a` instead of the named action (null: back to the name).
    void BindAction(input::Action* a) { target_.Bind(a); }
    void SetActionName(std::string name) {
        action = std::move(name);
        target_.Rename();
    }

    static void Describe(TypeBuilder<OnScreenButton>& t) {
        t.Field("action", &OnScreenButton::action).Field("pressedScale", &OnScreenButton::pressedScale);
    }

protected:
    void OnPress(Vec2 screen) override;
    void OnDrag(Vec2) override {}
    void OnRelease() override;

private:
    ActionTarget target_;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace engine::touch
