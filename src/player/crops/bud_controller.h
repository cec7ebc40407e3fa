#pragma once
// BudController: a bud on a planting spot. It pops up, waits for water (a
// trigger tagged "Water"), grows for growTime unless something stands on it,
// then creates its crop beside itself and goes once its particles have died
// out and the crop is gone.
#include "audio/fmod/fmod_audio.h"
#include "core/maps/sparkles_controller.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/tween/ease.h"
#include "player/progress/crop_object.h"


namespace player::crops {

class BudController : public engine::Component {
    SPROUT_COMPONENT(BudController)
public:
    float growTime = 1;
    float popupTime = 1;
    engine::tween::Ease popupEase = engine::tween::Ease::OutBack;
    float radius = 0.5f;  // the clearance circle
    engine::physics::LayerMask layerToPreventGrowth = engine::physics::LayerMask::Nothing();
    audio::fmod::FMODAudio grownAudio;
    engine::Ref<engine::render::ParticleSystem> dustParticleSystem, leafParticleSystem;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    const engine::Template* sparklesPrefab = nullptr;
    const progress::CropObject* cropObject = nullptr;
    engine::Ref<engine::GameObject> crop;  // the crop it created
    engine::Ref<core::maps::SparklesController> sparklesController;
    bool growing = false, grown = false, canGrowYet = false;

    void Setup(const progress::CropObject* object);
    engine::GameObject* GetCrop() const;
    bool GetGrown() const { return grown; }
    void TurnOnGrowing() { canGrowYet = true; }
    void AttemptToWater();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnTriggerStay2D(engine::physics::Collider& other) override;
    void HashState(engine::StateHasher& hasher) const override;

    static void Describe(engine::TypeBuilder<BudController>& t) {
        t.Field("growTime", &BudController::growTime)
            .Field("popupTime", &BudController::popupTime)
            .Field("popupEase", &BudController::popupEase)
            .Field("radius", &BudController::radius)
            .Field("layerToPreventGrowth", &BudController::layerToPreventGrowth)
            .Field("grownAudio", &BudController::grownAudio)
            .Field("dustParticleSystem", &BudController::dustParticleSystem)
            .Field("leafParticleSystem", &BudController::leafParticleSystem)
            .Field("spriteRenderer", &BudController::spriteRenderer)
            .Field("sparklesPrefab", &BudController::sparklesPrefab)
            .Method("AttemptToWater", &BudController::AttemptToWater);
    }

private:
    void Produce();
    static bool IsWater(engine::physics::Collider& other);
};

}  // namespace player::crops
