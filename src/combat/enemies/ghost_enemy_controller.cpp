/*
 * Drives a ghost's visibility and collision through a chain of colour fades, each step started by
 * the end of the one before. Start hides it and fades it in; later the end of a hitstun leads
 * through Teleport, ActuallyTeleport and FadeIn to FinishFadeIn. The fades share one tween handle,
 * so a new one replaces the old. The flags ready and teleporting hold back the chase meanwhile.
 */
#include "combat/enemies/ghost_enemy_controller.h"

#include "engine/physics/collider.h"

namespace combat::enemies {

using engine::Color;

SPROUT_REGISTER_COMPONENT(GhostEnemyController, WalkerEnemyBase)

void GhostEnemyController::Awake() {
    WalkerEnemyBase::Awake();
    // A collider that is already assigned is kept.
    if (!col2D) col2D = GetComponent<engine::physics::Collider>();
}

void GhostEnemyController::Start() {
    WalkerEnemyBase::Start();
    SetColliderEnabled(false);
    invulnerable = true;
    FadeIn(true);
    // Twice the fade's length: with animTime 0.5 the collider returns at 0.5 s, but the ghost
    // stays invulnerable and does not chase until 1 s.
    engine::tween::Tween::Call(this, 2 * animTime, [this] { FinishSpawning(); });
}

void GhostEnemyController::FinishSpawning() {
    invulnerable = false;
    ready = true;
}

void GhostEnemyController::AttackChase() {
    if (!teleporting && ready) input = DirectionToPlayer();
    // The cooldown starts even when the chase was held back.
    Cooldown();
}

void GhostEnemyController::BreakHitstun() {
    WalkerEnemyBase::BreakHitstun();
    // A dead ghost must not start a fade that would bring it back into view.
    if (!dead) Teleport();
}

// The colour lives in the sprite feedback's tint, which repaints the sprite
// every frame; without one the sprite's own colour is used.
Color GhostEnemyController::CurrentColor() const {
    if (const auto* feedback = GetDynamicSpriteController()) return feedback->GetTint();
    const auto* sprite = GetSpriteRenderer();
    return sprite ? sprite->color : Color::White();
}

engine::tween::Tween GhostEnemyController::TweenColor(Color to) {
    // Two live fades would both write the same colour.
    colorTween_.Kill();
    if (auto* feedback = GetDynamicSpriteController())
        colorTween_ = engine::tween::Tween::To(feedback, &player::progress::DynamicSpriteController::tintColor, to, animTime);
    else if (auto* sprite = GetSpriteRenderer())
        colorTween_ = engine::tween::Tween::To(sprite, &engine::render::SpriteRenderer::color, to, animTime);
    return colorTween_;
}

void GhostEnemyController::FadeIn(bool setInvisible) {
    colorTween_.Kill();
    if (setInvisible) {
        if (auto* feedback = GetDynamicSpriteController()) feedback->SetTint({1, 1, 1, 0});
        // Both colours are cleared, though the fade then drives only one: the feedback's tint if
        // there is feedback, else the sprite's.
        if (auto* sprite = GetSpriteRenderer()) sprite->color = {1, 1, 1, 0};
    }
    TweenColor(Color::White()).SetEase(appearEase).OnComplete([this] { FinishFadeIn(); });
    // A fade of no length ends at once.
    if (animTime <= 0) colorTween_.Complete();
}

void GhostEnemyController::FinishFadeIn() { SetColliderEnabled(true); }

void GhostEnemyController::Teleport() {
    SetColliderEnabled(false);
    teleporting = true;
    invulnerable = true;
    Color clear = CurrentColor();
    // Only alpha changes, so the ghost keeps its present hue while it fades out.
    clear.a = 0;
    TweenColor(clear).SetEase(disappearEase).OnComplete([this] { ActuallyTeleport(); });
    if (animTime <= 0) colorTween_.Complete();
}

void GhostEnemyController::ActuallyTeleport() {
    // The offset is taken from where the player is now, after the fade-out, not from where the hit
    // happened. With no player the ghost fades in again where it stands.
    if (const life::LifeBase* player = GetPlayerController())
        transform().SetPosition(player->transform().Position() + GetRandomDirection() * teleportDistance);
    teleporting = false;
    // Vulnerable again as the fade-in starts, but the collider stays off until FinishFadeIn.
    invulnerable = false;
    FadeIn(false);
}

void GhostEnemyController::SetColliderEnabled(bool on) {
    if (auto* collider = col2D.Get()) collider->SetEnabled(on);
}

}  // namespace combat::enemies
