#pragma once
// The mutated ham: a chaser whose presence confuses the player (the player's
// controls turn around while it lives).
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

class MutatedHamEnemyController : public ChaserEnemyBase {
    SPROUT_COMPONENT(MutatedHamEnemyController)
public:
    void Update() override;
};

}  // namespace combat::enemies
