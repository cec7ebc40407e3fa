/*
 * Gives the critters a random heading and a bobbing picture; neither function keeps state of its
 * own.
 */
#include "combat/critters/critter_motion.h"

#include <cmath>

#include "engine/object/transform.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::critters {

engine::Vec2 RandomUnitDirection(engine::Vec2 fallback) {
    engine::Random& r = engine::Random::Shared();
    const float x = r.RangeFloat(-1, 1);
    const float y = r.RangeFloat(-1, 1);
    const float length = std::sqrt(x * x + y * y);
    // Too short to divide by safely, hence the fallback. Otherwise (0.3, 0.4) has length 0.5 and
    // becomes (0.6, 0.8).
    return length < 0.00001f ? fallback : engine::Vec2{x / length, y / length};
}

void FloatPicture(engine::Transform& picture, float offset, float amp, float freq) {
    const engine::Vec3 local = picture.LocalPosition();
    // Offset 1 and amp 0.125 keep y between 0.875 and 1.125.
    const float y = offset + amp * std::sin(static_cast<float>(engine::Time::time()) * freq);
    picture.SetLocalPosition({local.x, y, local.z});
}

}  // namespace combat::critters
