#pragma once
// SwipeMenuCursor: a highlight (`content`) dragged along a row of menu
// elements. On release the element nearest to it is chosen and clicked;
// while it glides on with the fling, each new nearest element is chosen and
// clicked in turn. The highlight slides to the chosen element, taking its
// width + `addWidth`, and rests once within `minLengthForStop` (squared
// pixels). SetTargetElementExternal points it at an element from outside
// (a pad choosing a header), which the glide then does not replace.
#include <vector>

#include "input/swipe/swipe.h"

namespace input::swipe {

class SwipeMenuCursor : public Swipe {
    SPROUT_COMPONENT(SwipeMenuCursor)
public:
    float minLengthForStop = 10;
    float addWidth = 20;
    std::vector<engine::Ref<engine::GameObject>> menus;  // objects with a clickable element
    engine::Ref<engine::GameObject> targetElement;
    bool isFixedElement = false;

    void AddMenu(engine::GameObject* element);
    void ClearMenu() { menus.clear(); }
    void SetTargetElementExternal(engine::GameObject* element, bool force);
    // The element whose anchored position is nearest to the cursor's (the first on ties).
    engine::GameObject* NearestElement() const;

    static void Describe(engine::TypeBuilder<SwipeMenuCursor>& t) {
        t.Field("minLengthForStop", &SwipeMenuCursor::minLengthForStop)
            .Field("addWidth", &SwipeMenuCursor::addWidth)
            .Field("menus", &SwipeMenuCursor::menus);
    }

protected:
    void OnRelease() override;
    void ReleasedFrame(float dt) override;

private:
    void Choose(engine::GameObject* element);
    engine::Ref<engine::GameObject> chosen_;  // the element clicked last
    bool gliding_ = false;                    // from a release until the cursor rests
};

}  // namespace input::swipe
