#pragma once
// SwipeButton: a dragged list whose press can also be a click. A press that
// never moved more than `detectSqrMove` (squared pixels) in one frame clicks
// the clickable element under the pointer on release; any larger step makes
// it a drag. Its x bound takes the whole content width (not less the
// viewport's).
#include "input/swipe/swipe.h"

namespace input::swipe {

class SwipeButton : public Swipe {
    SPROUT_COMPONENT(SwipeButton)
public:
    float detectSqrMove = 20;
    engine::Vec3 positionClick;
    bool isMoved = false;

    static void Describe(engine::TypeBuilder<SwipeButton>& t) {
        t.Field("detectSqrMove", &SwipeButton::detectSqrMove);
    }

protected:
    void OnPress() override;
    void OnRelease() override;
    void OnDragStep(engine::Vec2 step) override;
    std::pair<float, float> XRange() const override;
};

}  // namespace input::swipe
