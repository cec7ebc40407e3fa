#pragma once
// The walking chassis shared by the small enemies: each frame the input is
// cleared before the scheduler runs, the attack of the frame sets it, the
// sprite faces along it, and every physics step walks by it.
#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"

namespace combat::enemies {

class WalkerEnemyBase : public life::EnemyBase {
    SPROUT_COMPONENT(WalkerEnemyBase)
public:
    engine::Vec3 input{};
    float inputMultiplier = 1;  // speed factor of this frame's walk, set by the attack with the input

    void Update() override;
    void FixedUpdate() override;

protected:
    // Unit direction to the player, zero when there is none or it is on top of us.
    engine::Vec3 DirectionToPlayer() const;
    void FaceInput();
};

// Chases the player while its chase attack runs (for `chaseTime` seconds, or
// one frame at a time when that is 0), and lunges: a short dash at
// `lungeSpeedMultiplier` times its speed along the line to the player taken
// when the lunge starts.
class WormEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(WormEnemyController)
public:
    float chaseTime = 0;
    float lungeTime = 0.35f;
    float lungeSpeedMultiplier = 3;

    void Update() override;
    // A touch that ends the attack also ends its timer, so the next one starts afresh.
    void HitCooldown() override;
    void AttackChase();
    void AttackLunge();

    static void Describe(engine::TypeBuilder<WormEnemyController>& t) {
        t.Field("chaseTime", &WormEnemyController::chaseTime)
            .Field("lungeTime", &WormEnemyController::lungeTime)
            .Field("lungeSpeedMultiplier", &WormEnemyController::lungeSpeedMultiplier)
            .Method("AttackChase", &WormEnemyController::AttackChase)
            .Method("AttackLunge", &WormEnemyController::AttackLunge);
    }

private:
    int speedId_ = -2;
    float attackTimer_ = 0;  // time left of the running chase or lunge
    engine::Vec3 lungeDirection_{};
    void SetSpeedParameter(float value);
    // Counts the running attack down; true on its last frame.
    bool AttackEnds(float length);
};

// Wanders along a random diagonal for a random time, clucking as it sets off.
class ChickenEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(ChickenEnemyController)
public:
    float minWanderTime = 0.5f;
    float maxWanderTime = 1.5f;
    audio::fmod::FMODAudio cluckAudio;
    engine::Vec3 wanderDirection{};
    float wanderTimer = 0;

    // Runs over several frames; ends when the wander time is up.
    void AttackWander();

    static void Describe(engine::TypeBuilder<ChickenEnemyController>& t) {
        t.Field("minWanderTime", &ChickenEnemyController::minWanderTime)
            .Field("maxWanderTime", &ChickenEnemyController::maxWanderTime)
            .Field("cluckAudio", &ChickenEnemyController::cluckAudio)
            .Method("AttackWander", &ChickenEnemyController::AttackWander);
    }
};

}  // namespace combat::enemies
