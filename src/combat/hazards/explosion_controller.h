#pragma once
// ExplosionController: a blast. For its first hitTime seconds its trigger
// hurts every living thing that enters it, whatever side it is on (the player
// who kicked the bomb too), and breaks destroyables; it goes after lifeTime.
// The reach is the size of its trigger collider, set in the template.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::physics {
class Collider;
}  // namespace engine::physics

namespace combat::hazards {

class ExplosionController : public engine::Component {
    SPROUT_COMPONENT(ExplosionController)
public:
    float hitTime = 0.125f;
    float lifeTime = 2;
    int damage = 0;
    float knockback = 0;
    float shakeAmount = 0;
    audio::fmod::FMODAudio explosionAudio;
    engine::Ref<engine::physics::Collider> col2D;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void DisableHitArea();
    void Die();

    // How far the blast is through its life, 0..1 (0 for a lifeTime of 0 or less).
    float GetLifeRatio() const;

    static void Describe(engine::TypeBuilder<ExplosionController>& t);

private:
    float age_ = 0;
};

}  // namespace combat::hazards
