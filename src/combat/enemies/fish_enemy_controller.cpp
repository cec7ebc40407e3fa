/*
 * Registers the fish, which adds no behaviour to WanderingEnemyBase.
 */
#include "combat/enemies/fish_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(FishEnemyController, WanderingEnemyBase)

}  // namespace combat::enemies
