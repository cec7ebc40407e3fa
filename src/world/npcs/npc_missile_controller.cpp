/*
 * Moves a missile one step per frame towards its target, turning it to face the way it flies. Each
 * Update finds the target if needed, then aims, moves and tests the distance left. The explosion
 * frame spawns the effect, deals the damage and destroys the missile, with exploded_ stopping
 * later updates.
 */
#include "world/npcs/npc_missile_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(NPCMissileController, engine::Component)

float NPCMissileController::Heading(engine::Vec2 d) {
    constexpr float kDegrees = 57.29577951308232f;
    // Measured anticlockwise from straight up, then shifted by -15: up gives -15, left gives 90 -
    // 15 = 75, and right gives -90 + 360 - 15 = 255.
    float angle = std::atan2(-d.x, d.y) * kDegrees;
    if (d.x > 0) angle += 360;
    return angle - 15;
}

void NPCMissileController::Update() {
    if (exploded_) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game) game->CameraSetSecondaryFocus(gameObject());
    combat::life::LifeBase* aim = target.Get();
    if (!aim) {
        // Retries every frame until a boss is connected.
        if (game) target = game->GetBoss();
        return;
    }
    const engine::Vec3 at = transform().Position();
    const engine::Vec3 goal = aim->transform().Position();
    const engine::Vec2 delta{goal.x - at.x, goal.y - at.y};
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // A missile already on its target gets a zero direction instead of a division by zero.
    const engine::Vec2 d = distance < 0.00001f ? engine::Vec2{} : engine::Vec2{delta.x / distance, delta.y / distance};
    transform().SetLocalEulerAngles({0, 0, Heading(d)});
    // Capped at the distance so a long frame can't overshoot: at speed 8 and 0.05 s the step is
    // 0.4, but only 0.3 if the target is 0.3 away.
    const float step = std::min(distance, speed * engine::Time::deltaTime());
    const engine::Vec3 next{at.x + d.x * step, at.y + d.y * step, at.z};
    transform().SetPosition(next);
    // Tests what is left after the move: 0.5 away with a step of 0.4 leaves 0.1, within the
    // default 0.125.
    if (distance - step <= explosionDistance) {
        exploded_ = true;
        if (explosionPrefab) engine::Instantiate(explosionPrefab, next, {}, gameObject()->parent());
        aim->TakeDamage("Missile", damage, {}, true, true);
        engine::GameObject::Destroy(gameObject());
    }
}

void NPCMissileController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(exploded_); }

}  // namespace world::npcs
