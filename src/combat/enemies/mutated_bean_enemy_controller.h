#pragma once
// The mutated bean, a bean that walks: it chases the player and hurts by touch.
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

class MutatedBeanEnemyController : public ChaserEnemyBase {
    SPROUT_COMPONENT(MutatedBeanEnemyController)
};

}  // namespace combat::enemies
