#pragma once
// Seams provided by combat/hazards (projectiles, explosions, breakable
// scenery and the player's hazard companions).
//   FireHittable     object seam of DestroyableController; called by FlammableController.
//   Destroyable      object seam of DestroyableController; called by the thrown tool.
//   EliteProjectile  object seam of ProjectileController; called by EnemyBase
//                    on the projectiles of elite throwers.
//   PlayerCompanion  object seam of SawbladeController (the armed drone, of the
//                    enemy roster, joins it); called by PlayerController on
//                    the companion it spawned.
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace core::seams {

// A destroyable object (crates and the like) that fire also hurts.
class FireHittable {
public:
    virtual ~FireHittable() = default;
    virtual void TakeFireHit(int damage) = 0;
};

// Breakable scenery: a thrown tool hits it whatever its tag.
class Destroyable {
public:
    virtual ~Destroyable() = default;
    // False when the hit did nothing.
    virtual bool Hit(bool explosion, int damage) = 0;
};

// A projectile that takes an elite thrower's values.
class EliteProjectile {
public:
    virtual ~EliteProjectile() = default;
    virtual void SetEliteValues(float damageMultiplier, engine::Color tint, float scaleMultiplier,
                                float forceMultiplier, bool poison) = 0;
};

// A train companion spawned beside the player, told what to follow.
class PlayerCompanion {
public:
    virtual ~PlayerCompanion() = default;
    virtual void SetFollowTarget(engine::GameObject* player) = 0;
};

}  // namespace core::seams

SPROUT_OBJECT_SEAM(FireHittable, "combat/hazards", "DestroyableController")
SPROUT_OBJECT_SEAM(Destroyable, "combat/hazards", "DestroyableController")
SPROUT_OBJECT_SEAM(EliteProjectile, "combat/hazards", "ProjectileController")
SPROUT_OBJECT_SEAM(PlayerCompanion, "combat/hazards", "SawbladeController")
