#pragma once
// The walking chassis shared by the small enemies: each frame the input is
// cleared before the scheduler runs, the attack of the frame sets it, the
// sprite faces along it, and every physics step walks by it.
#include "audio/fmod_audio.h"
#include "combat/enemy_base.h"

namespace combat {

class WalkerEnemyBase : public EnemyBase {
    SPROUT_COMPONENT(WalkerEnemyBase)
public:
    engine::Vec3 input{};

    void Update() override;
    void FixedUpdate() override;

protected:
    // Unit direction to the player, zero when there is none or it is on top of us.
    engine::Vec3 DirectionToPlayer() const;
    void FaceInput();
};

// Chases the player on every frame its attack runs.
class WormEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(WormEnemyController)
public:
    void Update() override;
    void AttackChase();

    static void Describe(engine::TypeBuilder<WormEnemyController>& t) {
        t.Method("AttackChase", &WormEnemyController::AttackChase);
    }

private:
    int speedId_ = -2;
    void SetSpeedParameter(float value);
};

// Wanders along a random diagonal for a random time, clucking as it sets off.
class ChickenEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(ChickenEnemyController)
public:
    float minWanderTime = 0.5f;
    float maxWanderTime = 1.5f;
    audio::FMODAudio cluckAudio;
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

}  // namespace combat
