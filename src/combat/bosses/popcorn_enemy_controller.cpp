/*
 * Awake draws one random spin direction, and each AttackSpin call then advances the base's spin by
 * one step.
 */
#include "combat/bosses/popcorn_enemy_controller.h"

#include "engine/object/game_object.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(PopcornEnemyController, BouncingEnemyBase)

void PopcornEnemyController::Awake() {
    BouncingEnemyBase::Awake();
    spinDirection = RandomSpinDirection();
}

void PopcornEnemyController::AttackSpin() {
    // Only the sign of x counts: (-0.6, 0.8) gives -1, and x of exactly 0 gives 1.
    SpinStep(spinDirection.x >= 0 ? 1.0f : -1.0f);
    Cooldown();  // the scheduler calls again as soon as the cooldown allows
}

void PopcornEnemyController::Update() {
    input = {};
    EnemyBase::Update();
    if (IsDestroying()) return;
    if (stunned) ResetPicture(false);
    if (GetPlayerController() && !dead && !stunned)
        if (engine::render::SpriteRenderer* sprite = GetSpriteRenderer()) sprite->flipX = !(spinDirection.x > 0);
}

}  // namespace combat::bosses
