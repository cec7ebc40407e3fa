/*
 * Runs a prop that is switched on once and stays on, with the save flag deciding which of two
 * paths Start takes. If the flag is set, the prop shakes at once, gets no interaction marker, and
 * the first Update starts the hum. Otherwise a marker leads to Use, which stores the flag, plays
 * the start sound and arms a countdown that Update runs down to the hum.
 */
#include "world/props/generator_controller.h"

#include "combat/hazards/shake_controller.h"
#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(GeneratorController, engine::Component)

void GeneratorController::Start() {
    if (!shakeController.Get()) shakeController = gameObject()->GetComponentInChildren<combat::hazards::ShakeController>(true);
    if (core::maps::SaveFlag(identifier)) {
        if (auto* shake = shakeController.Get()) shake->SetShake(true);
        running = true;
        return;
    }
    if (auto* shake = shakeController.Get()) shake->SetShake(false);
    interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Use(); }, "generator");
}

void GeneratorController::Use() {
    // Use is also exposed by name through Describe, so a repeat call must not replay the start
    // sound or rearm the countdown.
    if (running) return;
    core::maps::SetSaveFlag(identifier, true);
    player::character::RemoveInteractionMarker(interactionController);
    if (auto* shake = shakeController.Get()) shake->SetShake(true);
    startAudio.PlayInstance();
    running = true;
    started = true;
    // A delay of nothing at all starts no hum during this visit.
    delayLeft_ = runningAudioDelayOnStart;
    // With a delay of 1.5, Update subtracts frame time until the rest reaches zero or less; with 0
    // this stays false and Update returns early.
    counting_ = delayLeft_ > 0;
}

void GeneratorController::Update() {
    if (!running || playingAudio) return;
    if (!started) {
        StartRunSound();  // it was already running when the player arrived
        return;
    }
    if (!counting_) return;
    delayLeft_ -= engine::Time::unscaledDeltaTime();
    if (delayLeft_ <= 0) StartRunSound();
}

void GeneratorController::StartRunSound() {
    counting_ = false;
    runAudio.PlayInstance();
    playingAudio = true;
}

void GeneratorController::OnDestroy() {
    startAudio.StopInstance();
    runAudio.StopInstance();
}

void GeneratorController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(running);
    hasher.AddBool(started);
    hasher.AddBool(playingAudio);
}

}  // namespace world::props
