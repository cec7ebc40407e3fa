/*
 * Adds sound, colour and a scale pop to the engine's button. Each override calls its Button
 * counterpart as well, so the base behaviour stays in place. Selecting and deselecting fade the
 * label over animTime, while OnDisable and RefreshLook use a duration of 0 to settle the colour
 * without an animation.
 */
#include "ui/options_screens/options_button_controller.h"

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "ui/options_screens/options_look.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(OptionsButtonController, engine::ui::Button)

void OptionsButtonController::Describe(engine::TypeBuilder<OptionsButtonController>& t) {
    using C = OptionsButtonController;
    t.Field("animTime", &C::animTime)
        .Field("animEase", &C::animEase)
        .Field("animScale", &C::animScale)
        .Field("selectedColor", &C::selectedColor)
        .Field("deselectedColor", &C::deselectedColor)
        .Field("colorEase", &C::colorEase)
        .Field("selectAudio", &C::selectAudio)
        .Field("pressAudio", &C::pressAudio)
        .Field("text", &C::text)
        .Field("OnPressed", &C::OnPressed)
        .Method("Press", &C::Press);
}

void OptionsButtonController::Awake() {
    Button::Awake();
    selectOnPointerEnter = true;
    if (auto* label = text.Get()) label->SetColor(deselectedColor);
}

void OptionsButtonController::OnSelect() {
    Button::OnSelect();
    selectAudio.Play();
    currentStartTime = static_cast<float>(engine::Time::unscaledTime());
    if (auto* label = text.Get()) {
        // The pop scales the label's own object, not the button's.
        PopScale(label->gameObject(), animScale, animTime, animEase);
        FadeColor(label, selectedColor, animTime, colorEase);
    }
}

void OptionsButtonController::OnDeselect() {
    Button::OnDeselect();
    FadeColor(text.Get(), deselectedColor, animTime, colorEase);
}

void OptionsButtonController::OnDisable() {
    Button::OnDisable();
    FadeColor(text.Get(), deselectedColor, 0, colorEase);
}

// Needed after SetSelectedColor, which stores the new colour but does not repaint the label; the
// current selection state decides which of the two colours is applied.
void OptionsButtonController::RefreshLook() {
    FadeColor(text.Get(), IsSelected() ? selectedColor : deselectedColor, 0, colorEase);
}

void OptionsButtonController::Press() {
    // An inactive or non-interactable button drops the press before any sound or event.
    if (!gameObject()->activeInHierarchy() || !IsInteractable()) return;
    pressAudio.Play();
    Button::Press();
    // Listeners run last, after the sound has started and the base class has handled the press.
    OnPressed.Invoke();
}

}  // namespace ui::options_screens
