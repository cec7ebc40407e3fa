/*
 * Registers the mutated bean under ChaserEnemyBase; it adds no behaviour.
 */
#include "combat/enemies/mutated_bean_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(MutatedBeanEnemyController, ChaserEnemyBase)

}  // namespace combat::enemies
