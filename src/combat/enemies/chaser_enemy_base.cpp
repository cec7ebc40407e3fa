/*
 * Writes speed 1 before the base update, so an AttackChase during or after it leaves 2 for that
 * frame.
 */
#include "combat/enemies/chaser_enemy_base.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(ChaserEnemyBase, WalkerEnemyBase)

void ChaserEnemyBase::Update() {
    SetAnimatorFloat(speedId_, "Speed", 1);
    WalkerEnemyBase::Update();
}

void ChaserEnemyBase::AttackChase() {
    SetAnimatorFloat(speedId_, "Speed", 2);
    WalkerEnemyBase::AttackChase();
}

}  // namespace combat::enemies
