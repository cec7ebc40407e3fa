#pragma once
// The walking chassis shared by the small enemies: each frame the input is
// cleared before the scheduler runs, the attack of the frame sets it, the
// sprite faces along it, and every physics step walks by it.
#include "combat/life/enemy_base.h"

namespace combat::enemies {

class WalkerEnemyBase : public life::EnemyBase {
    SPROUT_COMPONENT(WalkerEnemyBase)
public:
    engine::Vec3 input{};

    void Update() override;
    void FixedUpdate() override;

    // The chase: one frame's walk towards the player, then the cooldown. With
    // a 0 cooldown it runs every frame and the enemy follows continuously.
    void AttackChase();

    static void Describe(engine::TypeBuilder<WalkerEnemyBase>& t) { t.Method("AttackChase", &WalkerEnemyBase::AttackChase); }

protected:
    // Unit direction to the player, zero when there is none or it is on top of us.
    engine::Vec3 DirectionToPlayer() const;
    // Mirrors the sprite by x; an x of exactly 0 keeps the facing.
    void FaceAlong(float x);
    // Animator parameters, looked up once (id -2: not yet; -1: the animator has none).
    void SetAnimatorFloat(int& id, const char* name, float value);
    void SetAnimatorBoolean(int& id, const char* name, bool value);
    bool HasInput() const { return input.x != 0 || input.y != 0; }
};

}  // namespace combat::enemies
