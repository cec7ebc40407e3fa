/*
 * Spreads one wander over many calls: the first draws time and direction, the rest count down to
 * Cooldown.
 */
#include "combat/enemies/wandering_enemy_base.h"

#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(WanderingEnemyBase, WalkerEnemyBase)

void WanderingEnemyBase::AttackWander() {
    if (wanderTimer == 0) {
        wanderTimer = engine::Random::Shared().RangeFloat(minWanderTime, maxWanderTime);
        wanderDirection = GetRandomDirection();
        SetOff();
    }
    input = wanderDirection;
    wanderTimer -= engine::Time::deltaTime();
    if (wanderTimer <= 0) {
        // A negative remainder would fail the == 0 test and keep the old direction.
        wanderTimer = 0;
        Cooldown();
    }
}

}  // namespace combat::enemies
