/*
 * Stands idle until a call on irsAttackChannel reaches OrderToAttack, which sets the flag that
 * AttackChase tests on each run. Dying calls irsFallenChannel, after the base death.
 */
#include "combat/enemies/irs_enemy_controller.h"

#include "core/hub/game_manager.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(IRSEnemyController, WalkerEnemyBase)

void IRSEnemyController::Start() {
    WalkerEnemyBase::Start();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance(); game && !irsAttackChannel.empty())
        game->GetChannelEvent(irsAttackChannel).Add([this] { OrderToAttack(); }, this);
}

void IRSEnemyController::OnDestroy() {
    // The listener's lambda holds this pointer, so it must leave the channel before the object
    // goes.
    if (core::hub::GameManager* game = core::hub::GameManager::Instance(); game && !irsAttackChannel.empty())
        game->GetChannelEvent(irsAttackChannel).RemoveOwner(this);
    WalkerEnemyBase::OnDestroy();
}

void IRSEnemyController::Update() {
    WalkerEnemyBase::Update();
    // Read after the base update, which clears the input and then lets the attack set it.
    SetAnimatorBoolean(runningId_, "Running", HasInput());
}

void IRSEnemyController::AttackChase() {
    if (canAttack)
        WalkerEnemyBase::AttackChase();
    else
        Cooldown();
}

void IRSEnemyController::Die() {
    WalkerEnemyBase::Die();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance(); game && !irsFallenChannel.empty())
        game->CallChannel(irsFallenChannel);
}

}  // namespace combat::enemies
