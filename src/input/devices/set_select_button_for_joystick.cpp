/*
 * Shows the element's own selected colour while a joystick is connected and its normal colour
 * otherwise, which makes selection invisible.
 */
#include "input/devices/set_select_button_for_joystick.h"

#include "engine/object/game_object.h"
#include "engine/ui/selectable.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetSelectButtonForJoystick, engine::Component)

using engine::ui::Selectable;

void SetSelectButtonForJoystick::Describe(engine::TypeBuilder<SetSelectButtonForJoystick>& t) {
    t.Field("oldColor", &SetSelectButtonForJoystick::oldColor);
}

bool SetSelectButtonForJoystick::Remember() {
    Selectable* s = gameObject()->GetComponent<Selectable>();
    if (!s) return false;
    oldColor = s->GetColors().selectedColor;
    return true;
}

void SetSelectButtonForJoystick::Apply(bool joystick) {
    Selectable* s = gameObject()->GetComponent<Selectable>();
    if (!s) return;
    engine::ui::ColorBlock c = s->GetColors();
    // Uses oldColor because an earlier call without a joystick has already replaced the block's
    // selected colour with the normal one.
    c.selectedColor = joystick ? oldColor : c.normalColor;
    s->SetColors(c);
}

}  // namespace input::devices
