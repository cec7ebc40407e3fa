#pragma once
// The tweens the loading transitions share: fades and slides on unscaled
// time, and the screen width a cover slides over.
#include "engine/base/math.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace core::maps::detail {

inline engine::tween::Tween FadeTo(engine::ui::CanvasGroup& group, float to, float duration) {
    return engine::tween::Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration)
        .SetUpdate(engine::tween::Unscaled);
}

inline engine::tween::Tween SlideTo(engine::ui::RectTransform& rect, engine::Vec2 to, float duration) {
    return engine::tween::Tween::To(
               &rect, [&rect] { return rect.AnchoredPosition(); },
               [&rect](engine::Vec2 v) { rect.SetAnchoredPosition(v); }, to, duration)
        .SetUpdate(engine::tween::Unscaled);
}

// The canvas lays itself out late in a frame; a cover that starts in its
// scene's first frame must measure the screen now.
inline float Width(engine::ui::RectTransform& rect) {
    if (engine::ui::Canvas* canvas = rect.RootCanvas()) canvas->FitScreen();
    return rect.Width();
}

inline void StopTweens(const engine::Object* target) {
    if (target) engine::tween::Kill(target);
}

}  // namespace core::maps::detail
