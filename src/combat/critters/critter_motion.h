#pragma once
// Small motions the creatures share.
#include "engine/base/math.h"

namespace engine {
class Transform;
}  // namespace engine

namespace combat::critters {

// A unit vector from two shared random draws in [-1, 1] (x first); `fallback`
// in the rare case that both come out at zero.
engine::Vec2 RandomUnitDirection(engine::Vec2 fallback);

// Sets the picture's local y to offset + amp × sin(game time × freq).
void FloatPicture(engine::Transform& picture, float offset, float amp, float freq);

}  // namespace combat::critters
