#pragma once
// The shared part of the on-screen controls (OnScreenStick, OnScreenButton):
// which finger (or the mouse) holds the control, and the actions it drives.
//
// A control is pressed by a finger that touches down on it: the topmost
// interface element under the finger must be the control or one of its
// children, so whatever is drawn over a control takes the touch instead.
// Each control follows its own finger, so a stick and a button work at once
// with two fingers. It lets go when that finger lifts, when the control is
// hidden or destroyed. The mouse counts as a finger while no finger is on
// the screen (SDL makes mouse events up from touches; those are ignored).
//
// Actions are named in data and looked up in the action set that
// SetActionSetSource() names (the game says which); code may bind an
// Action directly instead. A control writes its value with
// Action::SetExternalValue, and the action set reads it when it updates
// from the devices, at the start of the next frame.
#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/input/action_set.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::touch {

// Where controls look up the actions they drive by name. Called whenever a
// control writes, so it may answer null (no set now) or a different set.
using ActionSetSource = input::ActionSet* (*)();
void SetActionSetSource(ActionSetSource source);
input::ActionSet* CurrentActionSet();

// One action a control drives: bound from code, else found by name in the
// current action set (looked up again only when that set changes). A name
// the set does not have is logged once.
class ActionTarget {
public:
    void Bind(input::Action* action) {
        bound_ = action;
        boundSerial_ = action ? action->Set().Serial() : 0;
    }
    void Rename() { cached_ = nullptr, from_ = nullptr, fromSerial_ = 0, missingLogged_ = false; }
    // Null once the action's set is gone (a control can outlive it at shutdown).
    input::Action* Resolve(const std::string& name, const GameObject* owner);
    void Write(const std::string& name, const GameObject* owner, float value, input::InputKind kind);

private:
    input::Action* bound_ = nullptr;
    std::uint64_t boundSerial_ = 0;
    input::Action* cached_ = nullptr;
    input::ActionSet* from_ = nullptr;
    std::uint64_t fromSerial_ = 0;
    bool missingLogged_ = false;
};

class TouchControl : public Component {
    SPROUT_COMPONENT(TouchControl)
public:
    static constexpr int kMousePointer = -1;

    bool acceptMouse = true;  // the mouse presses it too (desktop)

    bool IsHeld() const { return held_; }
    // The finger slot holding it (see input::Touches), kMousePointer, or -2 when free.
    int PointerSlot() const { return held_ ? slot_ : -2; }
    input::InputKind PointerKind() const { return kind_; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<TouchControl>& t) { t.Field("acceptMouse", &TouchControl::acceptMouse); }

protected:
    // screen: pixels, y up, origin bottom-left (the interface's canvas space).
    virtual void OnPress(Vec2 screen) = 0;
    virtual void OnDrag(Vec2 screen) = 0;
    virtual void OnRelease() = 0;

private:
    bool HitsMe(Vec2 screen) const;
    void Press(int slot, std::int64_t fingerId, Vec2 screen, input::InputKind kind);
    void Release();

    bool held_ = false;
    bool releaseNextFrame_ = false;  // a tap that began and ended between two frames
    int slot_ = -2;
    std::int64_t fingerId_ = 0;
    input::InputKind kind_ = input::InputKind::None;
};

}  // namespace engine::touch
