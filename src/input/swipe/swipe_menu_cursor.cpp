/*
 * Slides a highlight along a row of menu elements and clicks those it settles on or passes.
 * OnRelease chooses the nearest element and starts the glide. ReleasedFrame, which replaces the
 * plain list's fling and bounds, then brakes the velocity, chooses again as the highlight travels
 * and eases it towards targetElement. At rest the target is cleared, and later frames leave the
 * highlight alone until a new release or an outside target.
 */
#include "input/swipe/swipe_menu_cursor.h"

#include <algorithm>
#include <limits>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "input/swipe/clicked.h"

namespace input::swipe {

SPROUT_REGISTER_COMPONENT(SwipeMenuCursor, Swipe)

void SwipeMenuCursor::AddMenu(engine::GameObject* element) {
    if (element) menus.push_back(element);
}

// Sets the target without clicking it. With force the highlight jumps there at once, otherwise
// ReleasedFrame slides it. Null drops the target and the hold, so a glide still running picks the
// nearest element again.
void SwipeMenuCursor::SetTargetElementExternal(engine::GameObject* element, bool force) {
    targetElement = element;
    chosen_ = element;
    isFixedElement = element != nullptr;
    engine::ui::RectTransform* cursor = content.Get();
    auto* target = element ? element->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!force || !cursor || !target) return;
    cursor->SetSizeDelta({target->SizeDelta().x + addWidth, cursor->SizeDelta().y});
    cursor->SetAnchoredPosition(target->AnchoredPosition());
}

engine::GameObject* SwipeMenuCursor::NearestElement() const {
    engine::ui::RectTransform* cursor = content.Get();
    if (!cursor) return nullptr;
    const engine::Vec2 at = cursor->AnchoredPosition();
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : menus) {
        engine::GameObject* go = ref.Get();
        auto* rect = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        const engine::Vec2 d = rect->AnchoredPosition() - at;
        const float sq = d.x * d.x + d.y * d.y;
        if (sq < bestDistance) {
            bestDistance = sq;
            best = go;
        }
    }
    return best;
}

void SwipeMenuCursor::Choose(engine::GameObject* element) {
    // Stored before the click, so that a click handler which calls SetTargetElementExternal has
    // the last word.
    targetElement = element;
    chosen_ = element;
    if (Clicked* c = ClickedOn(element)) c->OnClickExternal();
}

void SwipeMenuCursor::OnRelease() {
    // A release by the player ends the hold of an element set from outside.
    isFixedElement = false;
    gliding_ = true;
    Choose(NearestElement());
}

void SwipeMenuCursor::ReleasedFrame(float dt) {
    const engine::Vec2 v = Brake({currentPowerPointer.x, currentPowerPointer.y}, dt, speedBrake);
    currentPowerPointer = {v.x, v.y, 0};
    if (!isFixedElement && gliding_) {
        // Each element the glide reaches is chosen once, not again on every
        // frame; a cursor at rest (a menu just opened) clicks nothing.
        engine::GameObject* nearest = NearestElement();
        if (nearest && nearest != chosen_.Get()) Choose(nearest);
    }
    engine::ui::RectTransform* cursor = content.Get();
    engine::GameObject* element = targetElement.Get();
    auto* target = element ? element->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!cursor || !target) return;
    const float k = std::clamp(dt * speedReturnBound, 0.0f, 1.0f);
    const engine::Vec2 size = cursor->SizeDelta();
    const float width = target->SizeDelta().x + addWidth;
    // With k 0.25, a highlight 100 wide heading for an element of 160 plus 20 grows to 120 in this
    // frame.
    cursor->SetSizeDelta({size.x + (width - size.x) * k, size.y});
    const engine::Vec2 pos = cursor->AnchoredPosition();
    // The remaining fling pushes the goal past the target, which can carry the highlight closer to
    // the next element. From 90, with the target at 100, v.x 30 and k 0.1, it moves to 94.
    const engine::Vec2 goal = target->AnchoredPosition() + engine::Vec2{v.x, 0};
    const engine::Vec2 next = pos + (goal - pos) * k;
    cursor->SetAnchoredPosition(next);
    // Measured to the element itself, not to the pushed goal. The default limit of 10 is squared,
    // so rest begins at about 3.2 units.
    const engine::Vec2 left = target->AnchoredPosition() - next;
    if (left.x * left.x + left.y * left.y < minLengthForStop) {
        targetElement = nullptr;
        isFixedElement = false;
        gliding_ = false;
    }
}

}  // namespace input::swipe
