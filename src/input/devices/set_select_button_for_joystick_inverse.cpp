/*
 * Changes the normal colour instead of the selected one: without a joystick the element always
 * wears its selected colour, with one it gets its remembered normal colour back.
 */
#include "input/devices/set_select_button_for_joystick_inverse.h"

#include "engine/object/game_object.h"
#include "engine/ui/selectable.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetSelectButtonForJoystickInverse, engine::Component)

using engine::ui::Selectable;

void SetSelectButtonForJoystickInverse::Describe(engine::TypeBuilder<SetSelectButtonForJoystickInverse>& t) {
    t.Field("oldColor", &SetSelectButtonForJoystickInverse::oldColor);
}

bool SetSelectButtonForJoystickInverse::Remember() {
    Selectable* s = gameObject()->GetComponent<Selectable>();
    if (!s) return false;
    oldColor = s->GetColors().normalColor;
    return true;
}

void SetSelectButtonForJoystickInverse::Apply(bool joystick) {
    Selectable* s = gameObject()->GetComponent<Selectable>();
    if (!s) return;
    engine::ui::ColorBlock c = s->GetColors();
    // selectedColor is only read here, so switching back and forth loses neither colour.
    c.normalColor = joystick ? oldColor : c.selectedColor;
    s->SetColors(c);
}

}  // namespace input::devices
