#include "combat/enemies/worm_enemy_controller.h"

#include "engine/time/time.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(WormEnemyController, WalkerEnemyBase)

void WormEnemyController::SetSpeedParameter(float value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    if (speedId_ == -2) speedId_ = animator->FindParameter("Speed");
    if (speedId_ >= 0) animator->SetFloat(speedId_, value);
}

void WormEnemyController::Update() {
    SetSpeedParameter(1);
    WalkerEnemyBase::Update();
}

void WormEnemyController::HitCooldown() {
    attackTimer_ = 0;
    WalkerEnemyBase::HitCooldown();
}

bool WormEnemyController::AttackEnds(float length) {
    if (attackTimer_ <= 0) attackTimer_ = length;
    attackTimer_ -= engine::Time::deltaTime();
    if (attackTimer_ > 0) return false;
    attackTimer_ = 0;
    return true;
}

void WormEnemyController::AttackChase() {
    input = DirectionToPlayer();
    SetSpeedParameter(2);
    if (chaseTime <= 0 || AttackEnds(chaseTime)) Cooldown();
}

void WormEnemyController::AttackLunge() {
    if (attackTimer_ <= 0) lungeDirection_ = DirectionToPlayer();
    input = lungeDirection_;
    inputMultiplier = lungeSpeedMultiplier;
    SetSpeedParameter(3);
    if (AttackEnds(lungeTime)) Cooldown();
}

}  // namespace combat::enemies
