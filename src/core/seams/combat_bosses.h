#pragma once
// Seams provided by combat/bosses (not built yet).
//   BossExplosion  object seam of BossExplosionController; called by EnemyBase
//                  on the death burst it spawned when a boss dies.
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace audio::fmod {
class FMODAudio;
}  // namespace audio::fmod

namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace core::seams {

// The boss death burst.
class BossExplosion {
public:
    virtual ~BossExplosion() = default;
    virtual void Setup(combat::life::EnemyBase* boss, engine::Vec3 offset, const audio::fmod::FMODAudio& damageAudio,
                       bool fakeout) = 0;
};

}  // namespace core::seams

SPROUT_OBJECT_SEAM(BossExplosion, "combat/bosses", "BossExplosionController")
