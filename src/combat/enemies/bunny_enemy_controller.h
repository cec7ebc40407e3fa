#pragma once
// The bunny: moves only in hops. Each attack queues one hop (towards the
// player or along a random diagonal); the next physics step pushes once and
// the bunny slides out the hop on its drag.
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class BunnyEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(BunnyEnemyController)
public:
    static constexpr float HOP_SQUASH = 0.5f;

    float minSpeedForHop = 0.125f;  // above this speed it shows its hop
    bool hopQueue = false;

    // Unlike the other walkers the input is kept from frame to frame: it is
    // the hop waiting for the physics step.
    void Update() override;
    void FixedUpdate() override;
    void AttackHop();
    void AttackWander();

    static void Describe(engine::TypeBuilder<BunnyEnemyController>& t) {
        t.Field("minSpeedForHop", &BunnyEnemyController::minSpeedForHop)
            .Method("AttackHop", &BunnyEnemyController::AttackHop)
            .Method("AttackWander", &BunnyEnemyController::AttackWander);
    }

private:
    int hoppingId_ = -2;
    void QueueHop(engine::Vec3 direction);
};

}  // namespace combat::enemies
