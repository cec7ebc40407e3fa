#pragma once
// The options screens' button: its selected colour shows only while a
// joystick is connected (a colour component, see joystick_color_base.h).
#include "engine/object/field_traits.h"
#include "input/devices/joystick_color_base.h"
#include "input/devices/options_button_look.h"

namespace input::devices {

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

}  // namespace input::devices
