/*
 * Opens a gate from a save flag along two paths. Start opens it silently if the flag is already
 * set, while Update polls the flag on a closed gate and opens it with sound. Both end in Open,
 * which swaps the sprite, disables the collider and latches open; nothing here closes the gate
 * again.
 */
#include "world/scenery/gate_controller.h"

#include "core/hub/game_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(GateController, engine::Component)

void GateController::Describe(engine::TypeBuilder<GateController>& t) {
    t.Field("identifier", &GateController::identifier)
        .Field("makeAudio", &GateController::makeAudio)
        .Field("openAudio", &GateController::openAudio)
        .Field("gateOpenSprite", &GateController::gateOpenSprite)
        .Field("spriteRenderer", &GateController::spriteRenderer)
        .Field("gateCollider", &GateController::gateCollider)
        .Method("Open", &GateController::Open);
}

void GateController::Start() {
    if (core::maps::SaveFlag(identifier)) Open(true);
}

void GateController::Update() {
    if (open || !core::maps::SaveFlag(identifier)) return;
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    // This only delays the opening, as the flag is read again on the next update.
    if (game && game->GetTimeStoppedByObject()) return;
    Open(false);
}

void GateController::Open(bool instant) {
    // Open can also be called by name through Describe, and a repeat must not play the sound
    // again.
    if (open) return;
    open = true;
    if (auto* renderer = spriteRenderer.Get(); renderer && gateOpenSprite) renderer->sprite = gateOpenSprite;
    if (auto* collider = gateCollider.Get()) collider->SetEnabled(false);
    if (!instant && makeAudio) openAudio.Play();
}

void GateController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(open); }

}  // namespace world::scenery
