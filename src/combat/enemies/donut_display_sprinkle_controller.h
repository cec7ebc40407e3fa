#pragma once
// One sprinkle held by a donut before it is fired: it picks a look, slides
// out to where it hangs, bobs there and turns with its place on the ring.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace combat::enemies {

class DonutDisplaySprinkleController : public engine::Component {
    SPROUT_COMPONENT(DonutDisplaySprinkleController)
public:
    std::vector<const engine::render::Sprite*> sprinkleSprites;
    engine::Vec3 appearPosition{};
    engine::Vec3 hangOutPosition{};
    float animTime = 1;
    engine::tween::Ease appearEase = engine::tween::Ease::Linear;
    engine::tween::Ease rotEase = engine::tween::Ease::Linear;
    float bobAmp = 1;
    float bobFreq = 0.125f;
    engine::Ref<engine::GameObject> displayTransform;
    bool bob = false;
    float bobTime = 0;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Update() override;

    // A sprite from the list at random; nothing with an empty list (told once).
    void SetSpriteRandom();
    // Turns to `rot` degrees at once, or over animTime.
    void SetRotationAmount(float rot, bool instant);
    void StartBob();
    const engine::render::Sprite* GetSprite() const;

    static void Describe(engine::TypeBuilder<DonutDisplaySprinkleController>& t) {
        t.Field("sprinkleSprites", &DonutDisplaySprinkleController::sprinkleSprites)
            .Field("appearPosition", &DonutDisplaySprinkleController::appearPosition)
            .Field("hangOutPosition", &DonutDisplaySprinkleController::hangOutPosition)
            .Field("animTime", &DonutDisplaySprinkleController::animTime)
            .Field("appearEase", &DonutDisplaySprinkleController::appearEase)
            .Field("rotEase", &DonutDisplaySprinkleController::rotEase)
            .Field("bobAmp", &DonutDisplaySprinkleController::bobAmp)
            .Field("bobFreq", &DonutDisplaySprinkleController::bobFreq)
            .Field("displayTransform", &DonutDisplaySprinkleController::displayTransform)
            .Field("spriteRenderer", &DonutDisplaySprinkleController::spriteRenderer)
            .Method("SetSpriteRandom", &DonutDisplaySprinkleController::SetSpriteRandom)
            .Method("StartBob", &DonutDisplaySprinkleController::StartBob);
    }

private:
    engine::tween::Tween rotationTween_;
};

}  // namespace combat::enemies
