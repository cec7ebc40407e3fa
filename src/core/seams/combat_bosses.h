#pragma once
// Seams provided by combat/bosses.
//   BossExplosion  object seam of BossExplosionController; called by EnemyBase
//                  on the death burst it spawned when a boss dies.
//   PullHand       object seam of PullHandController; called by the rotten
//                  cherry (combat/hazards) on the hand it spawned.
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace audio::fmod {
class FMODAudio;
}  // namespace audio::fmod

namespace combat::life {
class EnemyBase;
class LifeBase;
}  // namespace combat::life

namespace engine {
class GameObject;
}  // namespace engine

namespace player::progress {
class DynamicSpriteController;
}  // namespace player::progress

namespace core::seams {

// The boss death burst.
class BossExplosion {
public:
    virtual ~BossExplosion() = default;
    virtual void Setup(combat::life::EnemyBase* boss, engine::Vec3 offset, const audio::fmod::FMODAudio& damageAudio,
                       bool fakeout) = 0;
};

// A boss hand that grabs the player and pulls it towards `root`.
class PullHand {
public:
    virtual ~PullHand() = default;
    virtual void SetupHand(engine::GameObject* root, engine::GameObject* armRoot,
                           player::progress::DynamicSpriteController* ownerSprite, combat::life::LifeBase* owner) = 0;
    virtual void SetPullAmount(float amount) = 0;
};

}  // namespace core::seams

SPROUT_OBJECT_SEAM(BossExplosion, "combat/bosses", "BossExplosionController")
SPROUT_OBJECT_SEAM(PullHand, "combat/bosses", "PullHandController")
