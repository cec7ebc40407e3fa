/*
 * Mirrors one save flag into a sprite and a collider that are switched in opposite directions.
 * Start applies the stored state through Refresh without sound; Update repeats that each frame
 * unless time is stopped, and a change found there also plays the sound.
 */
#include "world/scenery/plank_controller.h"

#include "core/hub/game_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(PlankController, engine::Component)

void PlankController::Describe(engine::TypeBuilder<PlankController>& t) {
    t.Field("identifier", &PlankController::identifier)
        .Field("placeAudio", &PlankController::placeAudio)
        .Field("spriteRenderer", &PlankController::spriteRenderer)
        .Field("col2D", &PlankController::col2D);
}

void PlankController::Start() { Refresh(core::maps::SaveFlag(identifier), true); }

void PlankController::Update() {
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetTimeStopped()) return;
    Refresh(core::maps::SaveFlag(identifier), false);
}

void PlankController::Refresh(bool nowActive, bool instant) {
    // Must run before active is overwritten, since the old value is what reveals a change.
    if (nowActive != active && !instant) placeAudio.Play();
    active = nowActive;
    if (auto* renderer = spriteRenderer.Get(); renderer && renderer->enabled() != active) renderer->SetEnabled(active);
    // The collider should be the inverse of active, so equal values mean it still has to be
    // switched.
    if (auto* collider = col2D.Get(); collider && collider->enabled() == active) collider->SetEnabled(!active);
}

void PlankController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(active); }

}  // namespace world::scenery
