#pragma once
// A menu element that always looks selected while no joystick is connected
// (a colour component, see joystick_color_base.h).
#include "engine/object/field_traits.h"
#include "input/devices/joystick_color_base.h"

namespace input::devices {

class SetSelectButtonForJoystickInverse : public JoystickColorBase {
    SPROUT_COMPONENT(SetSelectButtonForJoystickInverse)
public:
    static void Describe(engine::TypeBuilder<SetSelectButtonForJoystickInverse>& t);

protected:
    bool Remember() override;
    void Apply(bool joystick) override;
};

}  // namespace input::devices
