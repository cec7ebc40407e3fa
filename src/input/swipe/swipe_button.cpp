#include "input/swipe/swipe_button.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "input/swipe/clicked.h"

namespace input::swipe {

SPROUT_REGISTER_COMPONENT(SwipeButton, Swipe)

void SwipeButton::OnPress() {
    positionClick = positionPointer;
    isMoved = false;
}

void SwipeButton::OnDragStep(engine::Vec2 step) {
    if (isMoved || step.x * step.x + step.y * step.y <= detectSqrMove) return;
    isMoved = true;
    // A drag is not a click, neither for a button inside the list.
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current()) events->CancelClicks();
}

void SwipeButton::OnRelease() {
    if (isMoved) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events) return;
    // Where the press ended: a lifted finger is no longer under the event system's pointer.
    engine::GameObject* hit = events->RaycastTop(releasePosition_);
    Clicked* c = ClickedInParents(hit);
    if (!c) return;
    // A button from the hit up to the element clicks it by itself.
    const engine::GameObject* element = dynamic_cast<engine::Component*>(c)->gameObject();
    for (const engine::GameObject* go = hit; go; go = go->parent()) {
        if (const auto* button = go->GetComponent<engine::ui::Button>(); button && button->enabled()) return;
        if (go == element) break;
    }
    c->OnClickExternal();
}

std::pair<float, float> SwipeButton::XRange() const { return {std::min(-ContentSize().x, 0.0f), 0.0f}; }

}  // namespace input::swipe
