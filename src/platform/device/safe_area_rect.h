#pragma once
// Fits an interface rectangle to the safe area: its anchors become the safe
// area's corners as fractions of the screen, again on every change.
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class RectTransform;
}

namespace platform::device {

// The anchors (min, max) that cover `area` on a `screen` of that many pixels.
void SafeAreaAnchors(const engine::Rect& area, engine::Vec2 screen, engine::Vec2& anchorMin, engine::Vec2& anchorMax);

class SafeAreaRect : public engine::Component {
    SPROUT_COMPONENT(SafeAreaRect)
public:
    void Start() override;
    void OnDestroy() override;
    void ApplySafeArea(const engine::Rect& area);

    static void Describe(engine::TypeBuilder<SafeAreaRect>&) {}

private:
    engine::Ref<engine::ui::RectTransform> rect_;
    engine::ListenerToken token_ = 0;
};

}  // namespace platform::device
