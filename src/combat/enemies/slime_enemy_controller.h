#pragma once
// The slime: a chaser that bursts on touching someone of the other side,
// whether or not the touch hurt, and leaves its goop behind.
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

class SlimeEnemyController : public ChaserEnemyBase {
    SPROUT_COMPONENT(SlimeEnemyController)
public:
    const engine::Template* goopPrefab = nullptr;

    // A touch ends the attack and the slime with it.
    void HitCooldown() override;
    void Die() override;

    static void Describe(engine::TypeBuilder<SlimeEnemyController>& t) {
        t.Field("goopPrefab", &SlimeEnemyController::goopPrefab);
    }
};

}  // namespace combat::enemies
