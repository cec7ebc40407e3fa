#include "input/swipe/swipe_button.h"

#include <algorithm>

#include "engine/ui/event_system.h"
#include "input/swipe/clicked.h"

namespace input::swipe {

SPROUT_REGISTER_COMPONENT(SwipeButton, Swipe)

void SwipeButton::OnPress() {
    positionClick = positionPointer;
    isMoved = false;
}

void SwipeButton::OnDragStep(engine::Vec2 step) {
    if (step.x * step.x + step.y * step.y > detectSqrMove) isMoved = true;
}

void SwipeButton::OnRelease() {
    if (isMoved) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events) return;
    // Where the press ended: a lifted finger is no longer under the event system's pointer.
    if (Clicked* c = ClickedInParents(events->RaycastTop(releasePosition_))) c->OnClickExternal();
}

std::pair<float, float> SwipeButton::XRange() const { return {std::min(-ContentSize().x, 0.0f), 0.0f}; }

}  // namespace input::swipe
