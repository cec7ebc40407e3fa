#pragma once
// The worm, a pink crawler: it chases the player and hurts by touch.
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

class WormEnemyController : public ChaserEnemyBase {
    SPROUT_COMPONENT(WormEnemyController)
};

}  // namespace combat::enemies
