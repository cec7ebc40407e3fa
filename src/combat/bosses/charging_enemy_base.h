#pragma once
// ChargingEnemyBase: the fighting idea the stag and the pig share. Focus on
// the player, then charge in a line that bends only slowly towards it, smash
// through breakable scenery, and stagger, confused, after hitting a wall.
// A charge has no time limit: it ends only at a wall.
#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"

namespace combat::bosses {

class ChargingEnemyBase : public life::EnemyBase {
    SPROUT_COMPONENT(ChargingEnemyBase)
public:
    float rageTime = 1;       // focusing
    float confusedTime = 1;   // the stagger after a wall
    float wallHitShakeAmount = 0.5f;
    float runningAimCorrectionAmount = 1;
    float runningStartupTime = 0.125f;  // wall hits do not count this long after the charge starts
    audio::fmod::FMODAudio chargeAudio, focusAudio, hitWallAudio, thudAudio;
    engine::Ref<engine::GameObject> rootTransform;
    bool raging = false;
    engine::Vec2 rageAim{};
    float rageTimer = 0;
    float confusedTimer = 0;
    engine::Vec3 input{};
    float runningStartupTimer = 0;

    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay2D(const engine::physics::Collision& collision) override;

    // Runs every frame while it is the current attack, until the stagger ends it.
    void AttackCharge();

    bool GetCharging() const { return raging && rageTimer <= 0 && confusedTimer <= 0; }
    bool GetConfused() const { return confusedTimer > 0; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ChargingEnemyBase>& t);

protected:
    // The per-frame step of the enemy base; the stag skips it while fleeing.
    virtual void BaseStep() { EnemyBase::Update(); }
    // Facing and the focus and stagger timers, after the base step.
    void ChargeStep();
    engine::Vec2 DirectionTo(engine::Vec3 target) const;
    engine::Vec2 DirectionToPlayer() const;
    // Animator parameters, looked up once each.
    void SetBool(int& id, const char* name, bool value);
    void SetTrigger(int& id, const char* name);
    void Shake(float amount) const;

    int ragingId_ = -2, runningId_ = -2, confusedId_ = -2;
};

}  // namespace combat::bosses
