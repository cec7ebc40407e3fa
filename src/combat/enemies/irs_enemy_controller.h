#pragma once
// An IRS member: stands still until its attack channel is called, then
// chases; its fall calls the fallen channel (a boss counts them).
#include <string>

#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class IRSEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(IRSEnemyController)
public:
    std::string irsAttackChannel;
    std::string irsFallenChannel;
    bool canAttack = false;

    void Start() override;
    void Update() override;
    void Die() override;
    void OnDestroy() override;
    // Until ordered, the chase only restarts its cooldown.
    void AttackChase();
    void OrderToAttack() { canAttack = true; }

    static void Describe(engine::TypeBuilder<IRSEnemyController>& t) {
        t.Field("irsAttackChannel", &IRSEnemyController::irsAttackChannel)
            .Field("irsFallenChannel", &IRSEnemyController::irsFallenChannel)
            .Method("AttackChase", &IRSEnemyController::AttackChase)
            .Method("OrderToAttack", &IRSEnemyController::OrderToAttack);
    }

private:
    int runningId_ = -2;
};

}  // namespace combat::enemies
