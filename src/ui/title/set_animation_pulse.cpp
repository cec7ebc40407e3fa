/*
 * Builds one looping scale sequence in Start and keeps it in pulse_, because an endless sequence
 * has to be killed when the component is destroyed.
 */
#include "ui/title/set_animation_pulse.h"

#include "engine/object/game_object.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(SetAnimationPulse, engine::Component)

void SetAnimationPulse::Start() {
    using engine::tween::Tween;
    engine::Transform& t = gameObject()->transform();
    pulse_ = engine::tween::Sequence::Create(this);
    // One loop lasts 0.1 + 0.3 + 0.1 + 1.0 = 1.5 s.
    pulse_.Append(Tween::Scale(t, 2.0f, 0.1f))
        .Append(Tween::Scale(t, 1.0f, 0.3f))
        .Append(Tween::Scale(t, 2.0f, 0.1f))
        .Append(Tween::Scale(t, 1.0f, 1.0f))
        .SetLoops(-1)
        .SetUpdate(engine::tween::Unscaled);
}

}  // namespace ui::title
