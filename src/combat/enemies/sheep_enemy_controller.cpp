/*
 * Fires rings of wool from one spot: Update only turns the sprite to the player, while AttackWool
 * spawns a ring and flips diagonal for the next.
 */
#include "combat/enemies/sheep_enemy_controller.h"

#include "engine/time/random.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(SheepEnemyController, WalkerEnemyBase)

void SheepEnemyController::Start() {
    WalkerEnemyBase::Start();
    // The upper bound is exclusive, so this draws 0 or 1.
    diagonal = engine::Random::Shared().RangeInt(0, 2) == 1;
}

void SheepEnemyController::Update() {
    // Goes past WalkerEnemyBase::Update, which would face along the input instead of the player.
    life::EnemyBase::Update();
    if (!GetPlayerController()) return;
    facing = DirectionToPlayer();
    FaceAlong(facing.x);
}

void SheepEnemyController::FixedUpdate() { life::LifeBase::FixedUpdate(); }

void SheepEnemyController::AttackWool() {
    if (!bleatAudio.IsEmpty(false)) bleatAudio.Play();
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(shootSquash);
    const engine::GameObject* root = woolRoot.Get();
    const engine::Vec3 at = root ? root->transform().Position() : transform().Position();
    const float start = diagonal ? 45.0f : 0.0f;
    for (int i = 0; woolProjectilePrefab && i < ballsOfWool; ++i) {
        // Four balls fly at 0, 90, 180 and 270 degrees, or at 45, 135, 225 and 315 when diagonal.
        const float angle = start + 360.0f / static_cast<float>(ballsOfWool) * static_cast<float>(i);
        engine::GameObject* wool = engine::Instantiate(woolProjectilePrefab, at, {0, 0, angle}, gameObject()->parent());
        if (!wool) continue;
        wool->transform().SetLocalScale({1, 1, 1});
        SetupEliteProjectile(wool);
    }
    diagonal = !diagonal;
    Cooldown();
}

}  // namespace combat::enemies
