#pragma once
// The fish: wanders its pond along random diagonals, silently.
#include "combat/enemies/wandering_enemy_base.h"

namespace combat::enemies {

class FishEnemyController : public WanderingEnemyBase {
    SPROUT_COMPONENT(FishEnemyController)
};

}  // namespace combat::enemies
