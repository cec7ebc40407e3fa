#pragma once
// SludgeBubbleController: a bubble on a sludge pool that pops now and then.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::anim {
class Animator;
}  // namespace engine::anim

namespace combat::hazards {

class SludgeBubbleController : public engine::Component {
    SPROUT_COMPONENT(SludgeBubbleController)
public:
    float minAmountOfTime = 2.5f;
    float maxAmountOfTime = 10;
    engine::Ref<engine::anim::Animator> animator;

    void Awake() override;
    // Fires the animator's "Pop" (a bubble without an animator swells up
    // again from nothing) and schedules the next pop.
    void Pop();
    int GetPops() const { return pops_; }

    static void Describe(engine::TypeBuilder<SludgeBubbleController>& t) {
        t.Field("minAmountOfTime", &SludgeBubbleController::minAmountOfTime)
            .Field("maxAmountOfTime", &SludgeBubbleController::maxAmountOfTime)
            .Field("animator", &SludgeBubbleController::animator)
            .Method("Pop", &SludgeBubbleController::Pop);
    }

private:
    int pops_ = 0;
};

}  // namespace combat::hazards
