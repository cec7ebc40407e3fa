/*
 * Setup starts the particles and names the object to follow, whose position each late update
 * copies. When that object is gone, Stop ends the particle system's play, and the sparkles stay
 * where they are until they have died out and are destroyed.
 */
#include "core/maps/sparkles_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SparklesController, engine::Component)

engine::render::ParticleSystem* SparklesController::Particles() {
    if (!particles_.Get()) particles_ = GetComponent<engine::render::ParticleSystem>();
    return particles_.Get();
}

void SparklesController::Setup(engine::GameObject* root, bool loop) {
    root_ = root;
    following_ = root != nullptr;
    if (auto* ps = Particles()) ps->Play(loop, true);
}

void SparklesController::Stop() {
    following_ = false;
    if (auto* ps = Particles()) ps->Stop();
}

void SparklesController::LateUpdate() {
    if (following_) {
        if (engine::GameObject* root = root_.Get())
            transform().SetPosition(root->transform().Position());
        else
            Stop();
    }
    auto* ps = Particles();
    // Emission is asked about as well, so a system that still emits but reports itself not alive
    // is kept.
    if (!ps || (!ps->IsEmitting() && !ps->IsAlive())) engine::GameObject::Destroy(gameObject());
}

}  // namespace core::maps
