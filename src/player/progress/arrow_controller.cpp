/*
 * Computes the arrow's local height from the game clock each frame, keeping no state.
 */
#include "player/progress/arrow_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/time.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(ArrowController, engine::Component)

void ArrowController::Update() {
    // The negated absolute value keeps y between -|amp| and 0: amp 0.5 swings from 0 down to -0.5.
    const float y = -std::fabs(amp * std::sin(static_cast<float>(engine::Time::time()) * freq));
    transform().SetLocalPosition({0, y, 0});
}

}  // namespace player::progress
