/*
 * Tracks selection, hover and press state for an interface element and turns it into a tint on the
 * target graphic, and passes move input on to a neighbouring element. The event handlers mostly
 * just set flags; CurrentState ranks those flags, and UpdateLook, run once a frame, starts a fade
 * when the resulting colour differs from the last one requested. Move input goes through the four
 * directional finders, which follow explicit links or score the elements registered with the
 * interface system. OnEnable and OnDisable keep that registration current, while Awake and
 * OnDestroy hold and release the interface system itself.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

SPROUT_REGISTER_RECORD(ColorBlock)
SPROUT_REGISTER_RECORD(Navigation)
SPROUT_REGISTER_COMPONENT(Selectable, engine::Component)

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

void Navigation::Describe(TypeBuilder<Navigation>& t) {
    t.Field("mode", &Navigation::mode)
        .Field("selectOnUp", &Navigation::selectOnUp)
        .Field("selectOnDown", &Navigation::selectOnDown)
        .Field("selectOnLeft", &Navigation::selectOnLeft)
        .Field("selectOnRight", &Navigation::selectOnRight);
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("navigation", &Selectable::navigation)
        .Field("selectOnPointerEnter", &Selectable::selectOnPointerEnter)
        .Method("Select", &Selectable::Select)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(gameObject()); }

// Only asks the event system for the selection; hasSelection_ changes when OnSelect arrives. A
// call made while a selection change is already running is dropped, so a handler cannot start a
// nested one.
void Selectable::Select() {
    EventSystem* es = EventSystem::Current();
    if (!es || es->IsSelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// The order of the tests is the priority. A selected element under a held pointer reads as
// Pressed, and losing interactability overrides everything without clearing the flags, so the
// earlier state shows again once it is interactable.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // pointerDown_ does not depend on pointerInside_, so an element stays Pressed while the button
    // is held even after the pointer has left it.
    if (submitPressLeft_ > 0 || pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::TargetColor(SelectionState state) const {
    Color c;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Color target = TargetColor(state);
    // Recorded even when the transition is None or there is no graphic; otherwise UpdateLook would
    // see a mismatch and come back here every frame.
    shownTarget_ = target;
    shownValid_ = true;
    if (transition != Transition::ColorTint) return;
    if (Graphic* g = targetGraphic.Get()) g->CrossFadeColor(target, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::UpdateLook(float unscaledDt) {
    // Read before the timer is reduced, so a submit press shows for at least one update even when
    // the frame is longer than the time left.
    const SelectionState state = CurrentState();
    if (submitPressLeft_ > 0) submitPressLeft_ = std::max(0.0f, submitPressLeft_ - unscaledDt);
    // Compares colours rather than states. With the default block, going from Highlighted to
    // Selected (both 0.96 grey) starts no new fade, while editing the current state's colour in
    // code does.
    if (!shownValid_ || TargetColor(state) != shownTarget_) DoStateTransition(state, false);
}

void Selectable::ShowSubmitPress() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // With a zero fadeDuration the timer still needs a positive value, or CurrentState would never
    // report Pressed; 1e-6 lasts for a single update of any ordinary frame.
    submitPressLeft_ = colors.fadeDuration > 0 ? colors.fadeDuration : 1e-6f;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    if (selectOnPointerEnter && IsInteractable()) Select();
}

void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Mode None keeps a click from selecting the element, yet the press is still recorded below,
    // so it shows the pressed look.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
    pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
}

void Selectable::OnSelect() { hasSelection_ = true; }
void Selectable::OnDeselect() { hasSelection_ = false; }

void Selectable::OnMove(MoveDirection direction) {
    Selectable* next = nullptr;
    switch (direction) {
        case MoveDirection::Left: next = FindSelectableOnLeft(); break;
        case MoveDirection::Right: next = FindSelectableOnRight(); break;
        case MoveDirection::Up: next = FindSelectableOnUp(); break;
        case MoveDirection::Down: next = FindSelectableOnDown(); break;
        case MoveDirection::None: break;
    }
    // An explicit link can point at a disabled element, which the automatic search would not meet
    // because OnDisable takes elements off the list. The selection then stays where it is.
    if (next && next->IsActiveAndEnabled())
        if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(next->gameObject());
}

// The four finders share one pattern: Explicit returns its link, even if null, without falling
// back to a search; Automatic and the mode matching the axis search by position; other modes
// return null. Canvas y points up, so Up searches along {0, 1}.
Selectable* Selectable::FindSelectableOnLeft() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
    if (navigation.mode == Navigation::Mode::Automatic || navigation.mode == Navigation::Mode::Horizontal)
        return FindSelectable({-1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
    if (navigation.mode == Navigation::Mode::Automatic || navigation.mode == Navigation::Mode::Horizontal)
        return FindSelectable({1, 0});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
    if (navigation.mode == Navigation::Mode::Automatic || navigation.mode == Navigation::Mode::Vertical)
        return FindSelectable({0, 1});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
    if (navigation.mode == Navigation::Mode::Automatic || navigation.mode == Navigation::Mode::Vertical)
        return FindSelectable({0, -1});
    return nullptr;
}

Selectable* Selectable::FindSelectable(Vec2 dir) {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return nullptr;
    dir = dir.Normalized();
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return nullptr;
    // From the point of this rectangle's edge in the pushed direction.
    const Rect own = rect->CanvasBounds();
    // Dividing by the larger component stretches the direction until it meets the rectangle's
    // border. For {1, 0} the point is the middle of the right edge; for a 45 degree direction both
    // ratios are 1 and it is the corner.
    const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    const Vec2 edge = own.Center() + Vec2{own.width * dir.x / m * 0.5f, own.height * dir.y / m * 0.5f};
    const Canvas* canvas = rect->RootCanvas();
    Selectable* best = nullptr;
    float bestScore = -1;
    for (Selectable* s : ui->Selectables()) {
        // Elements with navigation None are passed over as targets too, so automatic movement
        // neither leaves nor reaches them.
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
        auto* r = s->gameObject()->GetComponent<RectTransform>();
        if (!r) continue;
        const Canvas* other = r->RootCanvas();
        // Screen and world canvases are different spaces.
        if (canvas && other && canvas->renderMode != other->renderMode) continue;
        const Vec2 to = r->CanvasBounds().Center() - edge;
        const float dot = Vec2::Dot(dir, to);
        // Drops centres level with or behind the edge. It also rules out a zero distance, so the
        // division below has a non-zero divisor.
        if (dot <= 0) continue;
        // Prefer near and straight ahead: the dot product over the squared distance.
        const float score = dot / to.SqrLength();
        // With dir {1, 0}, a centre 100 units straight ahead scores 100 / 10000 = 0.01, and one at
        // {100, 100} scores 100 / 20000 = 0.005, so the first wins. On equal scores the one
        // earlier in the list stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    EnsureRectTransform(*gameObject());
    // Paired with the Release in OnDestroy; retained_ remembers that this element took its hold,
    // so an element that never woke releases nothing.
    UiSystem::Get().Retain();
    retained_ = true;
}

void Selectable::OnEnable() {
    if (auto* ui = UiSystem::Find()) ui->AddSelectable(this);
    EventSystem* es = EventSystem::Current();
    // OnDisable cleared the flag, so it is read back from the event system, which may already have
    // this object selected.
    hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
    DoStateTransition(CurrentState(), true);
}

void Selectable::OnDisable() {
    if (auto* ui = UiSystem::Find()) ui->RemoveSelectable(this);
    hasSelection_ = pointerInside_ = pointerDown_ = false;
    submitPressLeft_ = 0;
    // Puts the tint back to normal at once, so nothing is left half faded. The call marks the
    // shown colour valid, which is why the flag is cleared after it and not before.
    DoStateTransition(SelectionState::Normal, true);
    shownValid_ = false;
}

void Selectable::OnDestroy() {
    if (!retained_) return;
    retained_ = false;
    if (auto* ui = UiSystem::Find()) {
        // Removal is asked for again here, ahead of Release, so the interface system keeps no
        // pointer to a destroyed element.
        ui->RemoveSelectable(this);
        ui->Release();
    }
}

// Covers the input flags and the submit timer; the shown colour is left out, being derived from
// these and the fields.
void Selectable::HashState(StateHasher& h) const {
    h.AddBool(hasSelection_);
    h.AddBool(pointerInside_);
    h.AddBool(pointerDown_);
    h.AddFloat(submitPressLeft_);
}

}  // namespace engine::ui
