/*
 * Registers the lollipop under ChaserEnemyBase; it adds no behaviour.
 */
#include "combat/enemies/lollipop_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(LollipopEnemyController, ChaserEnemyBase)

}  // namespace combat::enemies
