#pragma once
// PopcornEnemyController: a bouncer and nothing more. Its one attack spins
// and bounces every frame; the picture turns the way it travels.
#include "combat/bosses/bouncing_enemy_base.h"

namespace combat::bosses {

class PopcornEnemyController : public BouncingEnemyBase {
    SPROUT_COMPONENT(PopcornEnemyController)
public:
    void Awake() override;
    void Update() override;

    void AttackSpin();

    static void Describe(engine::TypeBuilder<PopcornEnemyController>& t) {
        t.Method("AttackSpin", &PopcornEnemyController::AttackSpin);
    }
};

}  // namespace combat::bosses
