#include "combat/enemies/chicken_enemy_controller.h"

#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(ChickenEnemyController, WalkerEnemyBase)

void ChickenEnemyController::AttackWander() {
    if (wanderTimer == 0) {
        wanderTimer = engine::Random::Shared().RangeFloat(minWanderTime, maxWanderTime);
        wanderDirection = GetRandomDirection();
        if (!cluckAudio.IsEmpty(false)) cluckAudio.Play();
    }
    input = wanderDirection;
    wanderTimer -= engine::Time::deltaTime();
    if (wanderTimer <= 0) {
        wanderTimer = 0;
        Cooldown();
    }
}

}  // namespace combat::enemies
