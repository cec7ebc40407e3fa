#pragma once
// DynamicSpriteController: squash-and-stretch pops, a two-blink damage flash
// and a persistent tint (poison, elite colours) for the sprite on this
// object and any extra sprites that go with it. It holds no game state; its
// owners call it.
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite_renderer.h"

namespace player::progress {

class DynamicSpriteController : public engine::Component {
    SPROUT_COMPONENT(DynamicSpriteController)
public:
    static constexpr float FLASH_TIME = 0.25f;  // one blink
    static constexpr int FLASH_AMOUNT = 2;      // blinks per flash

    bool useUnscaledTime = false;   // scale recovery on unscaled time
    float scaleEffectDecay = 0.125f;  // recovery rate of the scale towards 1 (per second)
    // The flash draws the sprites white (the renderer's flash mode, which
    // stands in for a flash material); off, nothing ever flashes.
    bool useMaterials = true;
    bool useTint = true;
    std::vector<engine::Ref<engine::render::SpriteRenderer>> extraSpriteRenderers;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;  // found when created
    float flashTimer = 0;  // time left in the current blink
    int flashAmount = 0;   // blinks done; FLASH_AMOUNT after creation (no flash)
    engine::Color tintColor = engine::Color::White();

    void Awake() override;
    void Update() override;

    // Scale (2 − amount, amount, 1) at once, then back towards 1.
    void Squash(float amount);
    // Scale (amount, 2 − amount, 1) at once, then back towards 1.
    void Stretch(float amount);
    // Restarts the two-blink flash; a running blink becomes the first of two.
    void Flash();
    void SetTint(engine::Color color) { tintColor = color; }
    engine::Color GetTint() const { return tintColor; }
    void AddExtraSpriteRenderer(engine::render::SpriteRenderer* sprite);
    void RemoveExtraSpriteRenderer(engine::render::SpriteRenderer* sprite);
    engine::render::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer.Get(); }
    // True while a blink's white half is showing.
    bool IsFlashing() const { return flashing_; }

    void HashState(engine::StateHasher& hasher) const override;

    static void Describe(engine::TypeBuilder<DynamicSpriteController>& t) {
        t.Field("useUnscaledTime", &DynamicSpriteController::useUnscaledTime)
            .Field("scaleEffectDecay", &DynamicSpriteController::scaleEffectDecay)
            .Field("useMaterials", &DynamicSpriteController::useMaterials)
            .Field("useTint", &DynamicSpriteController::useTint)
            .Field("extraSpriteRenderers", &DynamicSpriteController::extraSpriteRenderers)
            .Field("tintColor", &DynamicSpriteController::tintColor)
            .Method("Squash", &DynamicSpriteController::Squash)
            .Method("Stretch", &DynamicSpriteController::Stretch)
            .Method("Flash", &DynamicSpriteController::Flash);
    }

private:
    void Paint(engine::render::SpriteRenderer& sprite, bool tintOn) const;
    bool flashing_ = false;
};

}  // namespace player::progress
