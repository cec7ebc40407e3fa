/*
 * Pops a bubble again and again: Awake starts the first timer, and Pop plays its effect and then
 * starts the next one.
 */
#include "combat/hazards/sludge_bubble_controller.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/tween/tween.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(SludgeBubbleController, engine::Component)

void SludgeBubbleController::Awake() {
    if (!animator) animator = GetComponent<engine::anim::Animator>();
    // The first wait may be anything from 0 up to the maximum, without regard to the minimum, so
    // bubbles created together start out of step.
    Invoke([this] { Pop(); }, engine::Random::Shared().RangeFloat(0, std::max(maxAmountOfTime, 0.0f)), "Pop");
}

void SludgeBubbleController::Pop() {
    ++pops_;
    if (auto* a = animator.Get(); a && a->controller) {
        a->SetTrigger("Pop");
    } else {
        engine::tween::Kill(transform(), true);
        engine::tween::Tween::Scale(transform(), 0.0f, 0.4f).From().SetEase(engine::tween::Ease::OutBack);
    }
    // A zero wait would pop every frame; a bubble waits at least a frame's worth.
    const float lo = std::max(minAmountOfTime, 0.05f);
    // The upper bound never falls below the lower: a minimum of 5 and a maximum of 2 give a wait
    // of 5.
    const float hi = std::max(maxAmountOfTime, lo);
    Invoke([this] { Pop(); }, engine::Random::Shared().RangeFloat(lo, hi), "Pop");
}

}  // namespace combat::hazards
