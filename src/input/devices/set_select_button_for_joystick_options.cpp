/*
 * Switches the selected colour of the options button look on the same object: Apply(true) puts
 * back the colour Remember read, and Apply(false) makes selected look like deselected.
 */
#include "input/devices/set_select_button_for_joystick_options.h"

#include "engine/object/game_object.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetSelectButtonForJoystickOptions, engine::Component)

void SetSelectButtonForJoystickOptions::Describe(engine::TypeBuilder<SetSelectButtonForJoystickOptions>& t) {
    t.Field("oldColor", &SetSelectButtonForJoystickOptions::oldColor);
}

OptionsButtonLook* SetSelectButtonForJoystickOptions::Button() const {
    for (const auto& c : gameObject()->components())
        if (auto* look = dynamic_cast<OptionsButtonLook*>(c.get())) return look;
    return nullptr;
}

bool SetSelectButtonForJoystickOptions::Remember() {
    OptionsButtonLook* b = Button();
    if (!b) return false;
    // Must be read while the look still has its own selected colour; after Apply(false) this would
    // store the deselected one.
    oldColor = b->GetSelectedColor();
    return true;
}

void SetSelectButtonForJoystickOptions::Apply(bool joystick) {
    OptionsButtonLook* b = Button();
    if (!b) return;
    b->SetSelectedColor(joystick ? oldColor : b->GetDeselectedColor());
    b->RefreshLook();
}

}  // namespace input::devices
