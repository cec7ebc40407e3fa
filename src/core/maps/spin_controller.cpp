/*
 * Derives the angle from the total time and wraps it: at speed 8, time 50 gives 400, which becomes
 * 40 degrees.
 */
#include "core/maps/spin_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SpinController, engine::Component)

void SpinController::Update() {
    const float angle = static_cast<float>(std::fmod(engine::Time::time() * speed, 360.0));
    transform().SetLocalEulerAngles({0, 0, angle});
}

}  // namespace core::maps
