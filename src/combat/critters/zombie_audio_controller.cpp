/*
 * Runs a random countdown on frame time, and each time it ends plays a sound and draws the next
 * wait.
 */
#include "combat/critters/zombie_audio_controller.h"

#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(ZombieAudioController, engine::Component)

void ZombieAudioController::Start() { timer_ = engine::Random::Shared().RangeFloat(0, maxTime); }

void ZombieAudioController::Update() {
    timer_ -= engine::Time::deltaTime();
    if (timer_ > 0) return;
    Moan();
    // The new wait replaces the timer, so overshoot is dropped: 0.1 s left and a 0.5 s frame still
    // give one moan.
    timer_ = engine::Random::Shared().RangeFloat(minTime, maxTime);
}

void ZombieAudioController::Moan() {
    // Counted even with no sound set, so the hashed state does not depend on the audio field.
    ++moans_;
    // A kept instance, so that the moan can be cut when the object goes.
    if (!zombieAudio.IsEmpty(false)) zombieAudio.PlayInstance();
}

void ZombieAudioController::OnDestroy() { zombieAudio.StopInstance(); }

void ZombieAudioController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(timer_);
    hasher.AddInt(moans_);
}

}  // namespace combat::critters
