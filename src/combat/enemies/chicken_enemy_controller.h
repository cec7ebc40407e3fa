#pragma once
// The chicken: a walker that wanders about; its wander attack runs from the
// enemy scheduler, over several frames.
#include "audio/fmod/fmod_audio.h"
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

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
