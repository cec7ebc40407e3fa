/*
 * Turns a list of action descriptions into an action map, binds one reader to each gameplay action
 * in it, and keeps a flag telling whether a pad is connected. Input flows from the map's actions
 * through the readers' callbacks, which cache held state and raise their own events. Awake must
 * build the map before it attaches the readers, because they look their actions up by name and
 * keep raw pointers into the map. Teardown runs the other way: readers let go first, then the map
 * is destroyed.
 */
#include "input/devices/device_manager2.h"

#include <algorithm>
#include <string_view>

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/time/time.h"

namespace input::devices {

SPROUT_REGISTER_RECORD(JoystickAction)
SPROUT_REGISTER_COMPONENT(DeviceManager2, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using engine::Vec2;

// ---- readers

void ButtonInput::Attach(engine::input::ActionMap* map, const std::string& name) {
    // Attaching again first drops the old subscriptions, so a reader never listens to two actions
    // at once.
    Dispose();
    action_ = map ? map->FindButton(name) : nullptr;
    if (!action_) {
        DebugPlus::Log("Don't find action:" + name, LogTypeGame::System);
        return;
    }
    // The callbacks capture this, so the reader must stay at one address and unsubscribe before it
    // dies; hence the deleted copies and the Dispose in the destructor.
    performed_ = action_->performed.Add([this](const engine::input::ButtonAction&) {
        value_ = true;
        pressTime_ = static_cast<float>(engine::Time::time());
        OnChanged.Invoke(true);
    });
    // On press value_ is set before listeners run, on release it is cleared after them: a listener
    // that calls Value() during either event reads true.
    cancelled_ = action_->cancelled.Add([this](const engine::input::ButtonAction&) {
        OnChanged.Invoke(false);
        value_ = false;
    });
}

bool ButtonInput::WasPressed() const { return action_ && action_->WasPressedThisFrame(); }

// Can be called repeatedly, since a null action_ skips the removal. The action itself must still
// be alive here. No release event is raised for a button that is held, and pressTime_ keeps its
// last value.
void ButtonInput::Dispose() {
    if (action_) {
        action_->performed.Remove(performed_);
        action_->cancelled.Remove(cancelled_);
    }
    action_ = nullptr;
    performed_ = cancelled_ = 0;
    value_ = false;
}

void StickInput::Attach(engine::input::ActionMap* map, const std::string& name) {
    Dispose();
    action_ = map ? map->FindVector2(name) : nullptr;
    if (!action_) {
        DebugPlus::Log("Don't find action:" + name, LogTypeGame::Gameplay);
        return;
    }
    // performed can fire many times during one push, so pressed_ latches the first. Moving through
    // (0.3, 0) and (0.6, 0) and then letting go raises OnChanged three times but OnPressed once,
    // right after the first OnChanged.
    performed_ = action_->performed.Add([this](Vec2 v) {
        OnChanged.Invoke(v);
        if (!pressed_) {
            pressed_ = true;
            OnPressed.Invoke(v);
        }
    });
    cancelled_ = action_->cancelled.Add([this](Vec2 v) {
        OnChanged.Invoke(v);
        pressed_ = false;
    });
}

Vec2 StickInput::Value() const { return action_ ? action_->Value() : Vec2{}; }

void StickInput::Dispose() {
    if (action_) {
        action_->performed.Remove(performed_);
        action_->cancelled.Remove(cancelled_);
    }
    action_ = nullptr;
    performed_ = cancelled_ = 0;
    pressed_ = false;
}

// ---- the joystick layer's map

void JoystickAction::Describe(engine::TypeBuilder<JoystickAction>& t) {
    t.Field("Name", &JoystickAction::Name).Field("Vector", &JoystickAction::Vector).Field("Bindings", &JoystickAction::Bindings);
}

std::vector<JoystickAction> DeviceManager2::DefaultJoystickActions() {
    return {
        {"Use", false, {"pad:b"}},
        {"Interaction", false, {"pad:a"}},
        {"Swap", false, {"pad:x"}},
        {"Start", false, {"pad:start"}},
        {"LeftSwap", false, {"pad:leftshoulder"}},
        {"RightSwap", false, {"pad:rightshoulder"}},
        {"Move", true, {"stick:left", "dpad"}},
        {"Aim", true, {"stick:right"}},
    };
}

void DeviceManager2::Describe(engine::TypeBuilder<DeviceManager2>& t) { t.Field("actions", &DeviceManager2::actions); }

void DeviceManager2::BuildMap() {
    using engine::input::Binding;
    using engine::input::PadButton;
    // Dropped first so that a missing input system leaves a null map, which Attach and Refresh
    // both accept.
    map_.reset();
    engine::input::InputSystem* in = engine::input::InputSystem::Current();
    if (!in) {
        engine::log::Warning("DeviceManager2: no input system runs; the joystick layer reads nothing");
        return;
    }
    map_ = std::make_unique<engine::input::ActionMap>(*in, "Player");
    // A scene list replaces the standard one as a whole; the two are not merged. A list holding
    // only "Use" leaves the other seven readers inert, each with a log line.
    const std::vector<JoystickAction> list = actions.empty() ? DefaultJoystickActions() : actions;
    for (const JoystickAction& a : list) {
        // The first entry with a name wins, so a later duplicate cannot add bindings to it.
        if (a.Name.empty() || map_->FindAction(a.Name)) {
            engine::log::Warning("DeviceManager2: joystick action '" + a.Name + "' is unnamed or listed twice; skipped");
            continue;
        }
        // The two kinds accept different texts: "pad:a" on a stick action is reported and skipped.
        // A bad binding drops only itself, so the action still exists and its reader still
        // attaches.
        if (a.Vector) {
            engine::input::Vector2Action& v = map_->AddVector2(a.Name);
            for (const std::string& b : a.Bindings) {
                if (b == "stick:left") v.AddStick(engine::input::PadStick::Left);
                else if (b == "stick:right") v.AddStick(engine::input::PadStick::Right);
                else if (b == "dpad")
                    v.AddComposite(Binding::FromPadButton(PadButton::DpadUp), Binding::FromPadButton(PadButton::DpadDown),
                                   Binding::FromPadButton(PadButton::DpadLeft), Binding::FromPadButton(PadButton::DpadRight));
                else engine::log::Warning("DeviceManager2: joystick action '" + a.Name + "': unknown stick binding '" + b + "'");
            }
        } else {
            engine::input::ButtonAction& button = map_->AddButton(a.Name);
            for (const std::string& b : a.Bindings) {
                auto binding = engine::input::BindingFromText(b);
                if (binding) button.AddBinding(*binding);
                else engine::log::Warning("DeviceManager2: joystick action '" + a.Name + "': unknown binding '" + b + "'");
            }
        }
    }
}

void DeviceManager2::Awake() {
    // A second instance stops here with no map and no listeners; Update and OnDestroy make the
    // matching check.
    if (!RegisterSingleton()) return;
    BuildMap();
    use_.Attach(map_.get(), "Use");
    interact_.Attach(map_.get(), "Interaction");
    swap_.Attach(map_.get(), "Swap");
    start_.Attach(map_.get(), "Start");
    leftSwap_.Attach(map_.get(), "LeftSwap");
    rightSwap_.Attach(map_.get(), "RightSwap");
    move_.Attach(map_.get(), "Move");
    aim_.Attach(map_.get(), "Aim");
    // The flag follows a pad the moment it attaches or detaches, before any
    // Update of the frame asks for it.
    if (map_) deviceHandle_ = map_->Input()->OnDeviceChanged.Add([this](const engine::input::DeviceChange&) { Refresh(); });
    // The event reports only changes, so a pad that was already connected at startup is found by
    // this call.
    Refresh();
}

void DeviceManager2::Update() {
    if (!IsTheInstance()) return;
    Refresh();
}

// Compares before raising, so it can be called from both the device event and every Update without
// repeated events. With two pads connected, removing one changes nothing and removing the second
// raises false. The flag is stored before the event, so listeners that query it see the new state.
void DeviceManager2::Refresh() {
    const engine::input::InputSystem* in = map_ ? map_->Input() : nullptr;
    // Any connected pad counts, with or without a controller mapping.
    const bool has = in && in->GetPads().AnyGamepadOrJoystick();
    if (has == isHaveJoystick) return;
    isHaveJoystick = has;
    AddJoystickEvt.Invoke(has);
}

void DeviceManager2::OnDestroy() {
    if (!IsTheInstance()) return;
    // The readers unsubscribe from actions that map_ owns, and the device handle is removed
    // through map_ as well, so the reset has to come last.
    for (ButtonInput* b : {&use_, &interact_, &swap_, &start_, &leftSwap_, &rightSwap_}) b->Dispose();
    move_.Dispose();
    aim_.Dispose();
    if (map_ && map_->Input()) map_->Input()->OnDeviceChanged.Remove(deviceHandle_);
    map_.reset();
}

}  // namespace input::devices
