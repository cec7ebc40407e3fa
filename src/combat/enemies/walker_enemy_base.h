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
    float inputMultiplier = 1;  // speed factor of this frame's walk, set by the attack with the input

    void Update() override;
    void FixedUpdate() override;

protected:
    // Unit direction to the player, zero when there is none or it is on top of us.
    engine::Vec3 DirectionToPlayer() const;
    void FaceInput();
};

}  // namespace combat::enemies
