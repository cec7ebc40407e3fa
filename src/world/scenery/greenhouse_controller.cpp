/*
 * Shows or hides an onion object and keeps shown_ in step by making each change through ShowOnion.
 * Awake hides it, Start shows it quietly if the save flag is set, and HideOnion reveals it with
 * the door's animation and sound. The flag is only read here, so HideOnion alone does not make the
 * onion stay for the next Start.
 */
#include "world/scenery/greenhouse_controller.h"

#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(GreenhouseController, engine::Component)

void GreenhouseController::Describe(engine::TypeBuilder<GreenhouseController>& t) {
    t.Field("onionIndentifier", &GreenhouseController::onionIndentifier)
        .Field("doorShutAudio", &GreenhouseController::doorShutAudio)
        .Field("onionObject", &GreenhouseController::onionObject)
        .Field("animator", &GreenhouseController::animator)
        .Method("HideOnion", &GreenhouseController::HideOnion);
}

void GreenhouseController::ShowOnion(bool shown) {
    shown_ = shown;
    if (engine::GameObject* onion = onionObject.Get()) onion->SetActive(shown);
}

void GreenhouseController::Awake() { ShowOnion(false); }

void GreenhouseController::Start() {
    if (core::maps::SaveFlag(onionIndentifier)) ShowOnion(true);
}

void GreenhouseController::HideOnion() {
    // An onion already shown, by Start or by an earlier call, must not set off the door again.
    if (shown_) return;
    ShowOnion(true);
    if (auto* a = animator.Get()) a->SetTrigger("Open");
    doorShutAudio.Play();
}

void GreenhouseController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(shown_); }

}  // namespace world::scenery
