#pragma once
// DarkGorbelBoyEnemyController: the hero's shadow twin. It runs at the
// player, winds up and swings its tool (through the enemy base's UseTool),
// and trips along its aim like the player's own trip move. It brings its
// own music and unlocks an achievement when beaten.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"

namespace engine::render {
class TrailRenderer;
}

namespace combat::bosses {

class DarkGorbelBoyEnemyController : public life::EnemyBase {
    SPROUT_COMPONENT(DarkGorbelBoyEnemyController)
public:
    float toolDistance = 1;  // reach, times the x scale
    float toolDelayTime = 1;  // wind-up
    float tripForce = 69;
    float tripCooldown = 1;  // the trip timer's start value
    float tripTimerAllowMovementMin = 1;  // the trip ends once the timer is at or below this
    float tripSquashAmount = 0.5f;
    std::string achievementShadowBeat = "SHADOW_BEAT";
    std::string introDialogue;
    audio::fmod::FMODAudio musicOverrideAudio, useToolAudio, tripAudio;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::render::TrailRenderer> trailRenderer;
    engine::Vec3 input{}, aim{};
    float toolDelayTimer = 0;
    bool stopAiming = false;
    float tripTimer = 0;
    bool introductionDialogueSaid = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    bool TakeDamage(const std::string& tag, int amount, engine::Vec2 knockback, bool hitstun, bool canKill) override;
    void Die() override;

    void AttackIntro();
    void AttackRun();
    void AttackTrip();

    bool GetTripping() const { return tripping_; }
    void ResetTrail();
    bool WithinToolDistance() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DarkGorbelBoyEnemyController>& t);

private:
    void SetTripping(bool value);
    bool tripping_ = false;
    int runningId_ = -2, trippingId_ = -2;
};

}  // namespace combat::bosses
