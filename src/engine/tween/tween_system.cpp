/*
 * Hands tweens both frame deltas, scaled and unscaled, because each has its own time mode.
 */
#include "engine/tween/tween_system.h"

#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace engine::tween {

TweenSystem::~TweenSystem() { KillAll(false); }

void TweenSystem::AfterUpdate() { Step(Time::deltaTime(), Time::unscaledDeltaTime()); }

}  // namespace engine::tween
