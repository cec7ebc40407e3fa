#pragma once
// LaserController: an onion boss's charged beam. The ball grows for the
// charge (growTime), the beam shoots out to expandScale, holds laserTime and
// the whole thing folds away. The beam's hurt zones do the hurting.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::render
namespace player::progress {
class DynamicSpriteController;
}  // namespace player::progress

namespace combat::hazards {

class HurtZoneController;

class LaserController : public engine::Component {
    SPROUT_COMPONENT(LaserController)
public:
    float growTime = 1;
    engine::tween::Ease growEase = engine::tween::Ease::Linear;
    float expandTime = 1;
    engine::tween::Ease expandEase = engine::tween::Ease::Linear;
    float disappearTime = 1;
    engine::tween::Ease disappearEase = engine::tween::Ease::Linear;
    float expandScale = 64;
    float laserTime = 1;
    float chargeShake = 0.5f;
    float laserShake = 0.5f;
    audio::fmod::FMODAudio chargeAudio;
    audio::fmod::FMODAudio fireAudio;
    engine::Ref<engine::GameObject> beamTransform;
    std::vector<engine::Ref<HurtZoneController>> hurtZoneControllers;
    engine::Ref<engine::render::ParticleSystem> laserParticleSystem;
    engine::Ref<engine::render::ParticleSystem> beamParticleSystem;
    engine::Ref<engine::render::SpriteRenderer> ballSpriteRenderer;
    engine::Ref<engine::render::SpriteRenderer> beamSpriteRenderer;
    engine::Vec3 targetScale{1, 1, 1};
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;

    void Setup(engine::Vec3 newTargetScale, float chargeTime, int damage, float knockback,
               player::progress::DynamicSpriteController* owner);
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Expand();
    void Disappear();
    void Die();
    bool GetExpanded() const { return expanded_; }
    // How far the charge has come, 0..1 (0 for a charge time of 0 or less).
    float GetChargeRatio() const;

    static void Describe(engine::TypeBuilder<LaserController>& t);

private:
    // The beam's hit areas wait until the beam has some length: a shape of no
    // size cannot collide and would only be reported.
    void SetHitAreas(bool on);
    bool hitAreasOn_ = true;
    bool expanded_ = false;
    bool dying_ = false;
    float age_ = 0;
};

}  // namespace combat::hazards
