/*
 * Crawls sideways, probing for a wall on each AttackWander.
 */
#include "combat/enemies/snail_enemy_controller.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(SnailEnemyController, WalkerEnemyBase)

void SnailEnemyController::AttackWander() {
    input = {goRight ? 1.0f : -1.0f, 0, 0};
    const float sx = transform().LocalScale().x;
    // With wallRange 0.5, radius 0.25 and scale 2, going right, the probe sits 1 ahead and 0.5 up.
    circleCastPosition = transform().Position() + engine::Vec3{wallRange * input.x, circlecastRadius, 0} * sx;
    const engine::physics::RaycastHit2D hit = engine::physics::Physics2D::CircleCast(
        circleCastPosition.xy(), circlecastRadius, {0, 0}, wallRange, wallLayer);
    // The input is already set, so a turn shows on the next call.
    if (hit && !hit.gameObject()->CompareTag("Player")) goRight = !goRight;
    Cooldown();
}

}  // namespace combat::enemies
