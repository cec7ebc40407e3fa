/*
 * Turns each attack into a single push: QueueHop stores a direction and a flag, and the next
 * FixedUpdate spends both.
 */
#include "combat/enemies/bunny_enemy_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(BunnyEnemyController, WalkerEnemyBase)

void BunnyEnemyController::Update() {
    // Skips WalkerEnemyBase::Update, since input has to last until the physics step.
    life::EnemyBase::Update();
    const engine::physics::Rigidbody2D* body = GetRB2D();
    const float speedNow = body ? body->velocity().Length() : 0.0f;
    SetAnimatorBoolean(hoppingId_, "Hopping", speedNow > minSpeedForHop);
    FaceAlong(input.x);
}

void BunnyEnemyController::FixedUpdate() {
    life::LifeBase::FixedUpdate();
    if (!hopQueue) return;
    // Cleared before the push, so a second physics step in the same frame does not hop again.
    hopQueue = false;
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(HOP_SQUASH);
    Move(input.xy(), 1);
    input = {};
}

void BunnyEnemyController::QueueHop(engine::Vec3 direction) {
    input = direction;
    hopQueue = true;
    Cooldown();
}

void BunnyEnemyController::AttackHop() { QueueHop(DirectionToPlayer()); }

void BunnyEnemyController::AttackWander() { QueueHop(GetRandomDirection()); }

}  // namespace combat::enemies
