/*
 * Walks by an input that lasts from one Update to the next: the attack sets it, the sprite faces
 * along it, and each physics step moves by it.
 */
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

using engine::Vec3;

SPROUT_REGISTER_COMPONENT(WalkerEnemyBase, life::EnemyBase)

void WalkerEnemyBase::Update() {
    input = {};
    life::EnemyBase::Update();
    FaceAlong(input.x);
}

void WalkerEnemyBase::FixedUpdate() {
    life::LifeBase::FixedUpdate();
    Move(input.xy(), 1);
}

void WalkerEnemyBase::AttackChase() {
    input = DirectionToPlayer();
    // The input outlives this call, so physics steps before the next Update still walk.
    Cooldown();
}

void WalkerEnemyBase::FaceAlong(float x) {
    engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    if (sprite && x != 0) sprite->flipX = x < 0;
}

void WalkerEnemyBase::SetAnimatorFloat(int& id, const char* name, float value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    // The id belongs to the caller, so each parameter is looked up once and then reused.
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetFloat(id, value);
}

void WalkerEnemyBase::SetAnimatorBoolean(int& id, const char* name, bool value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetBool(id, value);
}

Vec3 WalkerEnemyBase::DirectionToPlayer() const {
    const life::LifeBase* target = GetPlayerController();
    if (!target) return {};
    engine::Vec2 delta = target->transform().Position().xy() - transform().Position().xy();
    const float length = delta.Length();
    // Avoids dividing by a length near zero. Otherwise an offset of (3, 4) becomes (0.6, 0.8).
    if (length < 0.00001f) return {};
    return Vec3(delta * (1.0f / length));
}

}  // namespace combat::enemies
