/*
 * Funnels left clicks and submits through Press, which checks the button's state and raises
 * onClick.
 */
#include "engine/ui/button.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(Button, engine::ui::Selectable)

void Button::Describe(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

// Virtual, so an override also changes what clicks and submits do.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit() {
    Press();
    ShowSubmitPress();
}

}  // namespace engine::ui
