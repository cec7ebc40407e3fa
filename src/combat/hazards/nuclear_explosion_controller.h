#pragma once
// NuclearExplosionController: the secret bomb's blast. It fills the view
// with its colour, kills the player outright and stops the music; once the
// death popup shows it settles on deathColor and falls silent.
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render

namespace combat::hazards {

class NuclearExplosionController : public engine::Component {
    SPROUT_COMPONENT(NuclearExplosionController)
public:
    engine::Color startColor = engine::Color::White();
    engine::Color explosionColor = engine::Color::White();
    engine::Color deathColor = engine::Color::White();
    float explosionTime = 1;
    engine::tween::Ease explosionEase = engine::tween::Ease::Linear;
    audio::fmod::FMODAudio explosionAudio;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool GetSettled() const { return settled_; }

    static void Describe(engine::TypeBuilder<NuclearExplosionController>& t);

private:
    engine::tween::Tween colorTween_;
    bool settled_ = false;
};

}  // namespace combat::hazards
