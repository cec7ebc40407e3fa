#pragma once
// The ghost: fades in when it appears (untouchable until it has), chases,
// and when a hit's stun ends it fades out, untouchable, and fades in again
// on a diagonal `teleportDistance` from the player.
#include "combat/enemies/walker_enemy_base.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::physics {
class Collider;
}  // namespace engine::physics

namespace combat::enemies {

class GhostEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(GhostEnemyController)
public:
    float teleportDistance = 4;
    float animTime = 0.5f;
    engine::tween::Ease disappearEase = engine::tween::Ease::Linear;
    engine::tween::Ease appearEase = engine::tween::Ease::Linear;
    bool teleporting = false;
    bool ready = false;
    engine::Ref<engine::physics::Collider> col2D;

    void Awake() override;
    void Start() override;
    void BreakHitstun() override;
    void AttackChase();

    // Fades to opaque white (from transparent when `setInvisible`); the collider comes back at the end.
    void FadeIn(bool setInvisible);
    void Teleport();
    void ActuallyTeleport();
    void FinishFadeIn();
    void FinishSpawning();

    static void Describe(engine::TypeBuilder<GhostEnemyController>& t) {
        t.Field("teleportDistance", &GhostEnemyController::teleportDistance)
            .Field("animTime", &GhostEnemyController::animTime)
            .Field("disappearEase", &GhostEnemyController::disappearEase)
            .Field("appearEase", &GhostEnemyController::appearEase)
            .Method("AttackChase", &GhostEnemyController::AttackChase)
            .Method("Teleport", &GhostEnemyController::Teleport)
            .Method("ActuallyTeleport", &GhostEnemyController::ActuallyTeleport)
            .Method("FinishFadeIn", &GhostEnemyController::FinishFadeIn)
            .Method("FinishSpawning", &GhostEnemyController::FinishSpawning);
    }

private:
    engine::tween::Tween colorTween_;
    void SetColliderEnabled(bool on);
    engine::Color CurrentColor() const;
    engine::tween::Tween TweenColor(engine::Color to);
};

}  // namespace combat::enemies
