#pragma once
// ZombieAudioController: a moan now and then. The first comes after a random
// time in [0, maxTime], the next ones after [minTime, maxTime]; the sound
// stops with the object.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace combat::critters {

class ZombieAudioController : public engine::Component {
    SPROUT_COMPONENT(ZombieAudioController)
public:
    float minTime = 5;
    float maxTime = 10;
    audio::fmod::FMODAudio zombieAudio;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Moan();

    float GetTimeToMoan() const { return timer_; }
    int GetMoans() const { return moans_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ZombieAudioController>& t) {
        t.Field("minTime", &ZombieAudioController::minTime)
            .Field("maxTime", &ZombieAudioController::maxTime)
            .Field("zombieAudio", &ZombieAudioController::zombieAudio)
            .Method("Moan", &ZombieAudioController::Moan);
    }

private:
    float timer_ = 0;
    int moans_ = 0;
};

}  // namespace combat::critters
