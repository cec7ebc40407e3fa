#pragma once
// The joystick layer: an action map over gamepads and joysticks (buttons and
// sticks read through ButtonInput and StickInput), and whether one is
// connected at all. While one is, DeviceManager answers every gameplay
// question from it. The map is built when it wakes; the flag follows a pad
// the moment it is connected or removed.
#include <memory>
#include <string>
#include <vector>

#include "core/base/singleton.h"
#include "engine/base/math.h"
#include "engine/input/action_map.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"

namespace input::devices {

// One button action of the joystick layer.
class ButtonInput {
public:
    ButtonInput() = default;
    // Looks the action up by name; a missing one is logged and the reader stays inert.
    void Attach(engine::input::ActionMap* map, const std::string& name);
    ~ButtonInput() { Dispose(); }
    ButtonInput(const ButtonInput&) = delete;
    ButtonInput& operator=(const ButtonInput&) = delete;

    bool Value() const { return value_; }  // held
    bool WasPressed() const;               // pressed this frame
    float LastPressTime() const { return pressTime_; }  // scaled game time
    engine::input::ButtonAction* Action() const { return action_; }
    // true on press, false on release (listeners may join through a const reader).
    mutable engine::Event<bool> OnChanged;
    void Dispose();

private:
    engine::input::ButtonAction* action_ = nullptr;
    engine::input::Listeners<const engine::input::ButtonAction&>::Handle performed_ = 0, cancelled_ = 0;
    bool value_ = false;
    float pressTime_ = 0;
};

// One stick (2D) action of the joystick layer.
class StickInput {
public:
    StickInput() = default;
    void Attach(engine::input::ActionMap* map, const std::string& name);
    ~StickInput() { Dispose(); }
    StickInput(const StickInput&) = delete;
    StickInput& operator=(const StickInput&) = delete;

    engine::Vec2 Value() const;  // x right, y up, length <= 1
    engine::input::Vector2Action* Action() const { return action_; }
    mutable engine::Event<engine::Vec2> OnChanged;  // every change, and on release
    mutable engine::Event<engine::Vec2> OnPressed;  // once when it leaves rest
    void Dispose();

private:
    engine::input::Vector2Action* action_ = nullptr;
    engine::input::Listeners<engine::Vec2>::Handle performed_ = 0, cancelled_ = 0;
    bool pressed_ = false;
};

// One action of the joystick layer's map, as scene data: a button, or a
// stick ("Vector": true) with bindings "stick:left", "stick:right" or
// "dpad"; buttons take binding texts ("pad:a", "axis:+righttrigger").
struct JoystickAction {
    SPROUT_RECORD(JoystickAction)
public:
    std::string Name;
    bool Vector = false;
    std::vector<std::string> Bindings;
    static void Describe(engine::TypeBuilder<JoystickAction>& t);
};

class DeviceManager2 : public core::base::Singleton<DeviceManager2> {
    SPROUT_COMPONENT(DeviceManager2)
public:
    // The joystick layer's action map; empty means the standard map
    // (DefaultJoystickActions()).
    std::vector<JoystickAction> actions;
    bool isHaveJoystick = false;
    // Raised with the new flag whenever a pad is connected or the last one removed.
    engine::Event<bool> AddJoystickEvt;

    const ButtonInput& UseButton() const { return use_; }
    const ButtonInput& InteractButton() const { return interact_; }
    const ButtonInput& SwapButton() const { return swap_; }
    const ButtonInput& StartButton() const { return start_; }
    const ButtonInput& LeftSwapButton() const { return leftSwap_; }
    const ButtonInput& RightSwapButton() const { return rightSwap_; }
    const StickInput& Move() const { return move_; }
    const StickInput& Aim() const { return aim_; }
    bool IsHaveJoystick() const { return isHaveJoystick; }
    engine::input::ActionMap* GetActionMap() const { return map_.get(); }

    static std::vector<JoystickAction> DefaultJoystickActions();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<DeviceManager2>& t);

private:
    void BuildMap();
    void Refresh();

    std::unique_ptr<engine::input::ActionMap> map_;
    engine::input::Listeners<const engine::input::DeviceChange&>::Handle deviceHandle_ = 0;
    ButtonInput use_, interact_, swap_, start_, leftSwap_, rightSwap_;
    StickInput move_, aim_;
};

}  // namespace input::devices
