#pragma once
// MelonCropController: the melon, a heavy block the player can push (with
// the move item) into a hole to fill it. Grown inside a character it breaks
// at once; an enemy running into it hits its destroyable.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/particle_system.h"
#include "player/progress/item_object.h"

namespace engine {
namespace physics {
class Collider;
class Rigidbody2D;
}  // namespace physics
}  // namespace engine

namespace core::seams {
class Destroyable;
}

namespace player::progress {
class DynamicSpriteController;
}

namespace player::crops {

class MelonCropController : public engine::Component {
    SPROUT_COMPONENT(MelonCropController)
public:
    float spawnSquashAmount = 0.5f;
    float petalPortalForce = 2;
    const progress::ItemObject* itemToAllowMove = nullptr;
    audio::fmod::FMODAudio deathAudio, moveAudio;
    engine::Ref<engine::render::ParticleSystem> dragParticleSystem;
    int readyDelay = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;
    void OnDestroy() override;
    void HashState(engine::StateHasher& hasher) const override;

    void Nuke();
    void DeathSound() { if (!deathAudio.IsEmpty(false)) deathAudio.Play(); }
    // Keeps the direction of travel at the petal portal's speed.
    void PetalPortalPush();
    bool GetFrozen() const;
    bool GetSolid() const;

    static void Describe(engine::TypeBuilder<MelonCropController>& t) {
        t.Field("spawnSquashAmount", &MelonCropController::spawnSquashAmount)
            .Field("petalPortalForce", &MelonCropController::petalPortalForce)
            .Field("itemToAllowMove", &MelonCropController::itemToAllowMove)
            .Field("deathAudio", &MelonCropController::deathAudio)
            .Field("moveAudio", &MelonCropController::moveAudio)
            .Field("dragParticleSystem", &MelonCropController::dragParticleSystem)
            .Field("readyDelay", &MelonCropController::readyDelay)
            .Method("Nuke", &MelonCropController::Nuke)
            .Method("DeathSound", &MelonCropController::DeathSound)
            .Method("PetalPortalPush", &MelonCropController::PetalPortalPush);
    }

private:
    void HitDestroyable(bool explosion, int amount);
    engine::Ref<engine::physics::Rigidbody2D> rb2D_;
    engine::Ref<progress::DynamicSpriteController> dynamicSpriteController_;
    engine::Ref<engine::Component> destroyableComponent_;
    core::seams::Destroyable* destroyable_ = nullptr;  // valid while destroyableComponent_ lives
    engine::Ref<engine::physics::Collider> col2D_;
    bool moving_ = false;
    bool nuked_ = false;
};

}  // namespace player::crops
