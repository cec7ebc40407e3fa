/*
 * Has the subclass remember a colour, applies the rule for the current joystick state, and applies
 * it again on each change. Remember has to precede the first Apply, which may overwrite the very
 * colour being remembered.
 */
#include "input/devices/joystick_color_base.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "input/devices/device_manager2.h"
#include "input/devices/joystick_connected.h"

namespace input::devices {

void JoystickColorBase::Start() {
    ready_ = Remember();
    if (!ready_) {
        engine::log::Warning(gameObject()->name() + ": no selectable element beside the joystick colour component");
        return;
    }
    Apply(JoystickConnected());
    if (DeviceManager2* dm2 = DeviceManager2::Instance()) {
        token_ = dm2->AddJoystickEvt.Add([this](bool joystick) { Apply(joystick); }, this);
        subscribed_ = true;
    }
}

void JoystickColorBase::OnDestroy() {
    if (!subscribed_) return;
    // Asked for again because the manager may be destroyed first.
    if (DeviceManager2* dm2 = DeviceManager2::Instance()) dm2->AddJoystickEvt.Remove(token_);
    subscribed_ = false;
}

}  // namespace input::devices
