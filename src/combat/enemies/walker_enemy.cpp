/*
 * Turns attacks into walking: Update clears the input, the attack run by the base update fills it,
 * and FixedUpdate moves by it. The worm times its chase and lunge with one shared countdown, and
 * the chicken wanders on its own timer.
 */
#include "combat/enemies/walker_enemy.h"

#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::enemies {

using engine::Vec3;

SPROUT_REGISTER_COMPONENT(WalkerEnemyBase, life::EnemyBase)
SPROUT_REGISTER_COMPONENT(WormEnemyController, WalkerEnemyBase)
SPROUT_REGISTER_COMPONENT(ChickenEnemyController, WalkerEnemyBase)

void WalkerEnemyBase::Update() {
    input = {};
    inputMultiplier = 1;
    life::EnemyBase::Update();
    FaceInput();
}

void WalkerEnemyBase::FixedUpdate() {
    life::LifeBase::FixedUpdate();
    Move(input.xy(), inputMultiplier);
}

void WalkerEnemyBase::FaceInput() {
    engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    if (sprite && input.x != 0) sprite->flipX = input.x < 0;
}

Vec3 WalkerEnemyBase::DirectionToPlayer() const {
    const life::LifeBase* target = GetPlayerController();
    if (!target) return {};
    engine::Vec2 delta = target->transform().Position().xy() - transform().Position().xy();
    const float length = delta.Length();
    if (length < 0.00001f) return {};
    return Vec3(delta * (1.0f / length));
}

void WormEnemyController::SetSpeedParameter(float value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    // An id of -2 means not looked up yet; other negative ids skip the set.
    if (speedId_ == -2) speedId_ = animator->FindParameter("Speed");
    if (speedId_ >= 0) animator->SetFloat(speedId_, value);
}

void WormEnemyController::Update() {
    // Set before the base update so that a chase (2) or a lunge (3) can overwrite it in the same
    // frame.
    SetSpeedParameter(1);
    WalkerEnemyBase::Update();
}

void WormEnemyController::HitCooldown() {
    attackTimer_ = 0;
    WalkerEnemyBase::HitCooldown();
}

bool WormEnemyController::AttackEnds(float length) {
    // A timer at 0 marks a fresh attack. With a length of 0.35 and frames of 0.1 s it runs 0.25,
    // 0.15, 0.05, then ends on the fourth call.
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
    // Must come before AttackEnds starts the timer; later frames keep this direction.
    if (attackTimer_ <= 0) lungeDirection_ = DirectionToPlayer();
    input = lungeDirection_;
    inputMultiplier = lungeSpeedMultiplier;
    SetSpeedParameter(3);
    if (AttackEnds(lungeTime)) Cooldown();
}

void ChickenEnemyController::AttackWander() {
    if (wanderTimer == 0) {
        wanderTimer = engine::Random::Shared().RangeFloat(minWanderTime, maxWanderTime);
        wanderDirection = GetRandomDirection();
        if (!cluckAudio.IsEmpty(false)) cluckAudio.Play();
    }
    input = wanderDirection;
    wanderTimer -= engine::Time::deltaTime();
    if (wanderTimer <= 0) {
        // Exactly 0 is the sign to draw a new wander.
        wanderTimer = 0;
        Cooldown();
    }
}

}  // namespace combat::enemies
