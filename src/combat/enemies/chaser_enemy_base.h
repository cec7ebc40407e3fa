#pragma once
// A walker that chases with its "Speed" animator parameter: 1 while it idles,
// 2 on the frames its chase runs (the worm, the lollipop, the mutated bean,
// the mutated ham and the slime).
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class ChaserEnemyBase : public WalkerEnemyBase {
    SPROUT_COMPONENT(ChaserEnemyBase)
public:
    void Update() override;
    void AttackChase();

    static void Describe(engine::TypeBuilder<ChaserEnemyBase>& t) { t.Method("AttackChase", &ChaserEnemyBase::AttackChase); }

private:
    int speedId_ = -2;
};

}  // namespace combat::enemies
