/*
 * Bursts on touch: HitCooldown leads to Die, which spawns the goop.
 */
#include "combat/enemies/slime_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(SlimeEnemyController, ChaserEnemyBase)

void SlimeEnemyController::HitCooldown() {
    ChaserEnemyBase::HitCooldown();
    if (!dead) Die();
}

void SlimeEnemyController::Die() {
    // Tested before the spawn, so a dead slime leaves no second goop.
    if (dead) return;
    if (goopPrefab) engine::Instantiate(goopPrefab, transform().Position(), {}, gameObject()->parent());
    ChaserEnemyBase::Die();
}

}  // namespace combat::enemies
