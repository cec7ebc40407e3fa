#pragma once
// Menu selection that follows the connected device. With a gamepad or
// joystick the interface's event system moves a selection between elements;
// with touch or mouse there is none. MenuSelect keeps a menu's selection on a
// visible element while a pad is connected; the three colour components turn
// an element's "selected" look off for touch players, so no stale highlight
// shows, and back on the moment a pad connects.
//
// "Nothing selected" and "a hidden element selected" differ: the event system
// keeps its selection on an element that is hidden (it then takes no input).
// MenuSelect treats both as lost and picks the next visible element after the
// current one; when there is none it selects nothing and tries again every
// frame, so the selection comes back as soon as an element after it shows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
class EventSystem;
}
namespace engine::input {
class InputSystem;
}

namespace input::devices {

class MenuSelect : public engine::Component {
    SPROUT_COMPONENT(MenuSelect)
public:
    std::vector<engine::Ref<engine::ui::Selectable>> menu;  // in navigation order
    engine::Ref<engine::GameObject> defaultStartSelect;     // optional
    int currentElement = 0;

    // Deselects the other elements and selects the object (its index becomes
    // current). An object that is not in the menu is logged and nothing is selected.
    void SelectObject(engine::GameObject* object);
    // From `index`, walks in steps of `sign` (+1/-1) to the first element that
    // is active in the hierarchy and selects it; nothing when the walk leaves
    // the list, or without a joystick.
    void Select(int index, int sign);
    // currentElement follows the selection when it is an active element of the menu.
    void Detect();
    engine::GameObject* GetCurrentSelected() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MenuSelect>& t);

private:
    engine::ui::EventSystem* Events() const;
    engine::ui::Selectable* ElementAt(int index) const;
    // Select(currentElement - 1, +1): the current element again, or the next visible one.
    void Reselect();

    engine::Ref<engine::ui::EventSystem> events_;
};

// What SetSelectButtonForJoystickOptions needs from the options screens'
// button (implemented there): its two label colours and a look refresh.
class OptionsButtonLook {
public:
    virtual ~OptionsButtonLook() = default;
    virtual engine::Color GetSelectedColor() const = 0;
    virtual void SetSelectedColor(engine::Color color) = 0;
    virtual engine::Color GetDeselectedColor() const = 0;
    virtual void RefreshLook() = 0;
};

// Shared part of the three colour components: remember a colour at start,
// apply the rule now and on every change of the joystick flag.
class JoystickColorBase : public engine::Component {
public:
    engine::Color oldColor;

    void Start() override;
    void OnDestroy() override;

protected:
    virtual bool Remember() = 0;         // false when the element is missing
    virtual void Apply(bool joystick) = 0;

private:
    engine::ListenerToken token_ = 0;
    bool subscribed_ = false;
    bool ready_ = false;
};

// Selected colour shows only with a joystick.
class SetSelectButtonForJoystick : public JoystickColorBase {
    SPROUT_COMPONENT(SetSelectButtonForJoystick)
public:
    static void Describe(engine::TypeBuilder<SetSelectButtonForJoystick>& t);

protected:
    bool Remember() override;
    void Apply(bool joystick) override;
};

// Without a joystick the element always looks selected.
class SetSelectButtonForJoystickInverse : public JoystickColorBase {
    SPROUT_COMPONENT(SetSelectButtonForJoystickInverse)
public:
    static void Describe(engine::TypeBuilder<SetSelectButtonForJoystickInverse>& t);

protected:
    bool Remember() override;
    void Apply(bool joystick) override;
};

// The options button's selected colour shows only with a joystick.
class SetSelectButtonForJoystickOptions : public JoystickColorBase {
    SPROUT_COMPONENT(SetSelectButtonForJoystickOptions)
public:
    static void Describe(engine::TypeBuilder<SetSelectButtonForJoystickOptions>& t);

protected:
    bool Remember() override;
    void Apply(bool joystick) override;

private:
    OptionsButtonLook* Button() const;
};

// Diagnostics: logs every pad button held whenever a pad reports an event.
class TestInputSystem : public engine::Component {
    SPROUT_COMPONENT(TestInputSystem)
public:
    void Awake() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<TestInputSystem>&) {}

private:
    std::uint32_t handle_ = 0;
    engine::input::InputSystem* input_ = nullptr;
};

}  // namespace input::devices
