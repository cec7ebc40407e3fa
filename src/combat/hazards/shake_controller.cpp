/*
 * Moves its object to a new random sideways offset each frame, measured from the local position
 * stored in Start, so the offsets do not add up.
 */
#include "combat/hazards/shake_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(ShakeController, engine::Component)

void ShakeController::Start() { originalPosition = transform().LocalPosition(); }

void ShakeController::Update() {
    if (!shake || engine::Time::timeScale() == 0) return;
    // Keeps the range in order for a negative amount: -2 still gives -2 to 2.
    const float a = std::fabs(shakeAmount);
    const float dx = engine::Random::Shared().RangeFloat(-a, a);
    transform().SetLocalPosition({originalPosition.x + dx, originalPosition.y, originalPosition.z});
}

}  // namespace combat::hazards
