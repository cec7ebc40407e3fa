#pragma once
// A walker whose attack is a wander: a random diagonal for a random time,
// over several frames (the chicken and the fish).
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class WanderingEnemyBase : public WalkerEnemyBase {
    SPROUT_COMPONENT(WanderingEnemyBase)
public:
    float minWanderTime = 0.5f;
    float maxWanderTime = 1.5f;
    engine::Vec3 wanderDirection{};
    float wanderTimer = 0;

    void AttackWander();

    static void Describe(engine::TypeBuilder<WanderingEnemyBase>& t) {
        t.Field("minWanderTime", &WanderingEnemyBase::minWanderTime)
            .Field("maxWanderTime", &WanderingEnemyBase::maxWanderTime)
            .Method("AttackWander", &WanderingEnemyBase::AttackWander);
    }

protected:
    // Called when a new wander begins, after its direction is drawn.
    virtual void SetOff() {}
};

}  // namespace combat::enemies
