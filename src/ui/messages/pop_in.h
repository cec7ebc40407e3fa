#pragma once
// The pop-in every small popup shares: it starts transparent, its box scaled
// to the start scale and tilted one way or the other, and opens by scaling
// and straightening the box while the popup fades in. All on unscaled time,
// since popups stop game time.
#include <functional>

#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace ui::messages {

inline engine::tween::Tween FadeGroup(engine::ui::CanvasGroup& group, float to, float duration,
                                      engine::tween::Ease ease) {
    engine::tween::Kill(&group);
    return engine::tween::Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration)
        .SetEase(ease)
        .SetUpdate(engine::tween::Unscaled);
}

// The start pose: the tilt's sign comes from one shared draw in [0, 2) (1 tilts the other way).
inline void PopInStartPose(engine::GameObject* box, engine::Vec3 startScale, float startTilt) {
    if (!box) return;
    const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
    box->transform().SetLocalScale(startScale);
    box->transform().SetLocalEulerAngles({0, 0, sign * startTilt});
}

// Opens: box to scale 1 and no tilt with `popEase`, alpha to 1 with `fadeEase`;
// `opened` runs when the fade completes (at once without a group).
inline void PopInOpen(engine::GameObject* box, engine::ui::CanvasGroup* group, float time, engine::tween::Ease popEase,
                      engine::tween::Ease fadeEase, std::function<void()> opened) {
    using engine::tween::Tween;
    if (box) {
        engine::tween::Kill(box);
        Tween::Scale(box->transform(), engine::Vec3{1, 1, 1}, time).SetEase(popEase).SetUpdate(engine::tween::Unscaled);
        Tween::LocalRotate(box->transform(), engine::Vec3{}, time).SetEase(popEase).SetUpdate(engine::tween::Unscaled);
    }
    if (group) {
        auto tween = FadeGroup(*group, 1, time, fadeEase);
        if (opened) tween.OnComplete(std::move(opened));
    } else if (opened) {
        opened();
    }
}

// Hands the popup back to the game manager, or destroys it when it is not
// the spawner's current popup (built on its own, as in tests).
void EndPopup(engine::Component* popup);

}  // namespace ui::messages
