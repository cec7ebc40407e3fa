/*
 * Counts down on scaled time while no scene is loading, then asks for the Plot scene every frame
 * until a request is accepted.
 */
#include "core/maps/game_ender_controller.h"

#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(GameEnderController, engine::Component)

void GameEnderController::Update() {
    if (sent_ || core::seams::IsSceneLoading()) return;
    time -= engine::Time::deltaTime();
    if (time <= 0) sent_ = ChangeScene("Plot", gameObject()->scene());
}

}  // namespace core::maps
