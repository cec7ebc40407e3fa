#pragma once
// RadioactiveForkController: the final boss's thrown fork. It spins in while
// aiming at the player, then flies as its projectile.
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render
namespace combat::life {
class RadioactiveAuraController;
}  // namespace combat::life

namespace combat::hazards {

class ProjectileController;

class RadioactiveForkController : public engine::Component {
    SPROUT_COMPONENT(RadioactiveForkController)
public:
    engine::tween::Ease appearEase = engine::tween::Ease::Linear;
    float appearTime = 1;
    engine::Color startColor = engine::Color::White();
    audio::fmod::FMODAudio spinAudio;
    audio::fmod::FMODAudio fireAudio;
    engine::Ref<ProjectileController> projectileController;
    engine::Ref<engine::render::SpriteRenderer> displaySpriteRenderer;
    engine::Ref<life::RadioactiveAuraController> radioactiveAuraController;
    bool fired = false;
    float rotation = 0;  // degrees

    void Start() override;
    void Update() override;
    void Fire();
    bool GetFired() const { return fired; }

    static void Describe(engine::TypeBuilder<RadioactiveForkController>& t);
};

}  // namespace combat::hazards
