/*
 * Sets both angles from the total time instead of adding up steps, so no error builds up.
 */
#include "core/maps/space_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SpaceController, engine::Component)

void SpaceController::Update() {
    const float angle = static_cast<float>(std::fmod(engine::Time::time() * orbitSpeed, 360.0));
    if (auto* pivot = moonPivot.Get()) pivot->transform().SetLocalEulerAngles({0, 0, angle});
    // At time 10 and speed 8 the pivot stands at 80 degrees and the moon at -80, which cancel for
    // a moon under the pivot.
    if (auto* m = moon.Get()) m->transform().SetLocalEulerAngles({0, 0, -angle});
}

}  // namespace core::maps
