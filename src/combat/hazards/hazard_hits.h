#pragma once
// What the hazards share: finding the living thing behind a collider, the
// knockback direction, camera shakes and ratios that never divide by zero.
#include <string_view>

#include "engine/base/math.h"

namespace engine {
class GameObject;
namespace physics {
class Collider;
}  // namespace physics
}  // namespace engine

namespace combat::life {
class LifeBase;
}  // namespace combat::life

namespace combat::hazards {

// The object a collider stands for: its body's object when it hangs on one
// (a living thing's hit box may be a child), else its own.
engine::GameObject* OwnerOf(engine::physics::Collider& other);
// The living thing on the collider's object, or on the object of its body.
life::LifeBase* LifeOf(engine::physics::Collider& other);
// The unit vector from `from` to `to`; zero when they are closer than 0.00001.
engine::Vec2 Towards(engine::Vec2 from, engine::Vec2 to);
void ShakeCamera(float amount);
// The player character as a living thing, or null.
life::LifeBase* ConnectedPlayer();

// value / maximum for timers and bars. A maximum of 0 or less gives 0 and is
// logged once per `logged` flag (a bad template must not spam every frame).
float SafeRatio(float value, float maximum, std::string_view what, bool& logged);

}  // namespace combat::hazards
