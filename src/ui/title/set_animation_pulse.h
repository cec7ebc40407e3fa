#pragma once
// SetAnimationPulse: an endless heartbeat pulse of its object's scale on
// unscaled time (2 in 0.1 s, 1 in 0.3 s, 2 in 0.1 s, 1 in 1 s).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/tween/tween.h"

namespace ui::title {

class SetAnimationPulse : public engine::Component {
    SPROUT_COMPONENT(SetAnimationPulse)
public:
    void Start() override;
    void OnDestroy() override { pulse_.Kill(); }
    static void Describe(engine::TypeBuilder<SetAnimationPulse>& t) { (void)t; }

private:
    engine::tween::Sequence pulse_;
};

}  // namespace ui::title
