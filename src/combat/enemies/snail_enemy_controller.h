#pragma once
// The snail: crawls left or right, paying the player no mind, and turns
// round when a probe circle just ahead of it touches a wall.
#include "combat/enemies/walker_enemy_base.h"
#include "engine/physics/layer_mask.h"

namespace combat::enemies {

class SnailEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(SnailEnemyController)
public:
    bool goRight = true;
    engine::physics::LayerMask wallLayer = engine::physics::LayerMask::Nothing();
    float circlecastRadius = 0.25f;
    float wallRange = 0;
    engine::Vec3 circleCastPosition{};  // the last probe point, for a look in the editor or a test

    void AttackWander();

    static void Describe(engine::TypeBuilder<SnailEnemyController>& t) {
        t.Field("goRight", &SnailEnemyController::goRight)
            .Field("wallLayer", &SnailEnemyController::wallLayer)
            .Field("circlecastRadius", &SnailEnemyController::circlecastRadius)
            .Field("wallRange", &SnailEnemyController::wallRange)
            .Method("AttackWander", &SnailEnemyController::AttackWander);
    }
};

}  // namespace combat::enemies
