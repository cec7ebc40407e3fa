#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

using engine::Vec3;

SPROUT_REGISTER_COMPONENT(WalkerEnemyBase, life::EnemyBase)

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

}  // namespace combat::enemies
