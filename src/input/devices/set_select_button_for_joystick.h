#pragma once
// A menu element's selected colour that shows only while a joystick is
// connected (a colour component, see joystick_color_base.h).
#include "engine/object/field_traits.h"
#include "input/devices/joystick_color_base.h"

namespace input::devices {

class SetSelectButtonForJoystick : public JoystickColorBase {
    SPROUT_COMPONENT(SetSelectButtonForJoystick)
public:
    static void Describe(engine::TypeBuilder<SetSelectButtonForJoystick>& t);

protected:
    bool Remember() override;
    void Apply(bool joystick) override;
};

}  // namespace input::devices
