/*
 * Looks up the particle system once at the start, then destroys the whole object in the first late
 * update that finds it missing or no longer alive.
 */
#include "core/maps/particle_cleanup_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(ParticleCleanupController, engine::Component)

void ParticleCleanupController::Start() { particles_ = GetComponent<engine::render::ParticleSystem>(); }

void ParticleCleanupController::LateUpdate() {
    auto* ps = particles_.Get();
    if (!ps || !ps->IsAlive()) engine::GameObject::Destroy(gameObject());
}

}  // namespace core::maps
