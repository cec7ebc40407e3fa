/*
 * Passes both scaled and unscaled frame time to Animator::StepAll on each call.
 */
#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"
#include "engine/time/time.h"

namespace engine::anim {

void AnimatorSystem::AfterUpdate() { Animator::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine::anim
