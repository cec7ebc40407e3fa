#pragma once
// The lollipop, a sweet on a stick: it chases the player and hurts by touch.
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

class LollipopEnemyController : public ChaserEnemyBase {
    SPROUT_COMPONENT(LollipopEnemyController)
};

}  // namespace combat::enemies
