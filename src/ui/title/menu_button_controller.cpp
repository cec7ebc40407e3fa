/*
 * A button that slides its label aside while selected. Awake stores the label's resting position,
 * and the select, deselect and disable handlers pass SlideTo a target worked out from it. Press is
 * independent of the slide and ends by invoking OnPressed.
 */
#include "ui/title/menu_button_controller.h"

#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(MenuButtonController, engine::ui::Button)

void MenuButtonController::Describe(engine::TypeBuilder<MenuButtonController>& t) {
    t.Field("selectedOffset", &MenuButtonController::selectedOffset)
        .Field("animationTime", &MenuButtonController::animationTime)
        .Field("animationEase", &MenuButtonController::animationEase)
        .Field("selectAudio", &MenuButtonController::selectAudio)
        .Field("pressAudio", &MenuButtonController::pressAudio)
        .Field("text", &MenuButtonController::text)
        .Field("OnPressed", &MenuButtonController::OnPressed)
        .Method("Press", &MenuButtonController::Press);
}

void MenuButtonController::Awake() {
    Button::Awake();
    selectOnPointerEnter = true;
    // Read once, before any slide. Since targets are built from this value and not from the
    // current position, quick reselecting cannot make the label drift: rest 10 with offset 5 gives
    // 15 however often it is selected.
    if (engine::GameObject* label = text.Get())
        if (auto* rect = label->GetComponent<engine::ui::RectTransform>()) textAnchoredPosition = rect->AnchoredPosition();
}

void MenuButtonController::SlideTo(engine::Vec2 to, bool instant) {
    engine::GameObject* label = text.Get();
    auto* rect = label ? label->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Tweens are started on the label object, so they are killed by the same object; a leftover
    // slide would pull the label away from the new target.
    engine::tween::Kill(label);
    if (instant) {
        rect->SetAnchoredPosition(to);
        return;
    }
    // The slide outlasts this call, so the lambdas go through a handle that they check each time.
    engine::Ref<engine::ui::RectTransform> r(rect);
    engine::tween::Tween::To(
        label, [r] { return r.Get() ? r.Get()->AnchoredPosition() : engine::Vec2{}; },
        [r](engine::Vec2 v) {
            if (auto* p = r.Get()) p->SetAnchoredPosition(v);
        },
        to, animationTime)
        .SetEase(animationEase)
        .SetUpdate(engine::tween::Unscaled);
}

void MenuButtonController::OnSelect() {
    Button::OnSelect();
    selectAudio.Play();
    SlideTo(textAnchoredPosition + selectedOffset, false);
}

void MenuButtonController::OnDeselect() {
    Button::OnDeselect();
    SlideTo(textAnchoredPosition, false);
}

void MenuButtonController::OnDisable() {
    Button::OnDisable();
    // Jumps back at once, so a button disabled while selected does not reappear with its label
    // shifted.
    SlideTo(textAnchoredPosition, true);
}

void MenuButtonController::Press() {
    // A hidden or non-interactable button does nothing: no sound, no base press and no OnPressed.
    if (!gameObject()->activeInHierarchy() || !IsInteractable()) return;
    pressAudio.Play();
    Button::Press();
    OnPressed.Invoke();
}

}  // namespace ui::title
