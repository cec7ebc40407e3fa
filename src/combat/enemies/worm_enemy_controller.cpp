/*
 * Registers the worm under ChaserEnemyBase; it adds no behaviour.
 */
#include "combat/enemies/worm_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(WormEnemyController, ChaserEnemyBase)

}  // namespace combat::enemies
