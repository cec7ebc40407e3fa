/*
 * A button whose selection state drives a fade of its canvas group. Awake settles the resting
 * alpha, the select and deselect handlers fade from and to it, and both go through FadeTo, which
 * keeps one fade at a time on the group. Press runs separately and ends by invoking OnPressed.
 */
#include "ui/title/canvas_group_button_controller.h"

#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(CanvasGroupButtonController, engine::ui::Button)

void CanvasGroupButtonController::Describe(engine::TypeBuilder<CanvasGroupButtonController>& t) {
    t.Field("deselectedAlpha", &CanvasGroupButtonController::deselectedAlpha)
        .Field("animTime", &CanvasGroupButtonController::animTime)
        .Field("animEase", &CanvasGroupButtonController::animEase)
        .Field("selectAudio", &CanvasGroupButtonController::selectAudio)
        .Field("pressAudio", &CanvasGroupButtonController::pressAudio)
        .Field("canvasGroup", &CanvasGroupButtonController::canvasGroup)
        .Field("OnPressed", &CanvasGroupButtonController::OnPressed)
        .Method("Press", &CanvasGroupButtonController::Press);
}

void CanvasGroupButtonController::Awake() {
    Button::Awake();
    selectOnPointerEnter = true;
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    // Without a pad the resting alpha becomes 1, so a deselect no longer dims the button. This is
    // decided once, in Awake; with no device manager the configured value stays.
    if (devices && !devices->IsHaveJoystick()) deselectedAlpha = 1;
    FadeTo(deselectedAlpha, true);
}

void CanvasGroupButtonController::FadeTo(float alpha, bool instant) {
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // An older fade would go on writing alpha against the new value, so it is stopped first, also
    // before an instant change.
    engine::tween::Kill(group);
    if (instant) {
        group->alpha = alpha;
        return;
    }
    engine::tween::Tween::To(group, &engine::ui::CanvasGroup::alpha, alpha, animTime)
        .SetEase(animEase)
        .SetUpdate(engine::tween::Unscaled);
}

void CanvasGroupButtonController::OnSelect() {
    Button::OnSelect();
    selectAudio.Play();
    FadeTo(1, false);
}

void CanvasGroupButtonController::OnDeselect() {
    Button::OnDeselect();
    FadeTo(deselectedAlpha, false);
}

void CanvasGroupButtonController::OnDisable() {
    Button::OnDisable();
    // Instant, so a button hidden in mid-fade is already at its resting alpha when it is shown
    // again.
    FadeTo(deselectedAlpha, true);
}

void CanvasGroupButtonController::Press() {
    if (!gameObject()->activeInHierarchy() || !IsInteractable()) return;
    pressAudio.Play();
    Button::Press();
    OnPressed.Invoke();
}

}  // namespace ui::title
