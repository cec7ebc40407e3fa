#pragma once
// The chicken: wanders along random diagonals, clucking as it sets off.
#include "audio/fmod/fmod_audio.h"
#include "combat/enemies/wandering_enemy_base.h"

namespace combat::enemies {

class ChickenEnemyController : public WanderingEnemyBase {
    SPROUT_COMPONENT(ChickenEnemyController)
public:
    audio::fmod::FMODAudio cluckAudio;

    static void Describe(engine::TypeBuilder<ChickenEnemyController>& t) {
        t.Field("cluckAudio", &ChickenEnemyController::cluckAudio);
    }

protected:
    void SetOff() override;
};

}  // namespace combat::enemies
