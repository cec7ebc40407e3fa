/*
 * Subscribes at Start to a named game manager event that plays particles.
 */
#include "core/maps/wood_rain_controller.h"

#include "core/hub/game_manager.h"
#include "engine/render/particle_system.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(WoodRainController, engine::Component)

void WoodRainController::Start() {
    hub::GameManager* gm = hub::GameManager::Instance();
    // With no channel name or no manager at this point nothing is subscribed, and Start does not
    // retry.
    if (!gm || channel.empty()) return;
    gm->GetChannelEvent(channel).Add(
        [this] {
            if (auto* ps = GetComponent<engine::render::ParticleSystem>()) ps->Play();
        },
        this);
}

}  // namespace core::maps
