#pragma once
// Whether the joystick layer sees a gamepad or joystick: the menu selection
// and the colour components follow it.
#include "input/devices/device_manager2.h"

namespace input::devices {

// False while no joystick layer exists.
inline bool JoystickConnected() {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    return dm2 && dm2->IsHaveJoystick();
}

}  // namespace input::devices
