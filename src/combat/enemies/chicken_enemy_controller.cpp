/*
 * Overrides the wandering base's SetOff hook to play a cluck if one is set.
 */
#include "combat/enemies/chicken_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(ChickenEnemyController, WanderingEnemyBase)

void ChickenEnemyController::SetOff() {
    if (!cluckAudio.IsEmpty(false)) cluckAudio.Play();
}

}  // namespace combat::enemies
