#pragma once
// The worm: a walker that chases the player and lunges at it; its attacks
// run from the enemy scheduler every frame.
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

// Chases the player while its chase attack runs (for `chaseTime` seconds, or
// one frame at a time when that is 0), and lunges: a short dash at
// `lungeSpeedMultiplier` times its speed along the line to the player taken
// when the lunge starts.
class WormEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(WormEnemyController)
public:
    float chaseTime = 0;
    float lungeTime = 0.35f;
    float lungeSpeedMultiplier = 3;

    void Update() override;
    // A touch that ends the attack also ends its timer, so the next one starts afresh.
    void HitCooldown() override;
    void AttackChase();
    void AttackLunge();

    static void Describe(engine::TypeBuilder<WormEnemyController>& t) {
        t.Field("chaseTime", &WormEnemyController::chaseTime)
            .Field("lungeTime", &WormEnemyController::lungeTime)
            .Field("lungeSpeedMultiplier", &WormEnemyController::lungeSpeedMultiplier)
            .Method("AttackChase", &WormEnemyController::AttackChase)
            .Method("AttackLunge", &WormEnemyController::AttackLunge);
    }

private:
    int speedId_ = -2;
    float attackTimer_ = 0;  // time left of the running chase or lunge
    engine::Vec3 lungeDirection_{};
    void SetSpeedParameter(float value);
    // Counts the running attack down; true on its last frame.
    bool AttackEnds(float length);
};

}  // namespace combat::enemies
