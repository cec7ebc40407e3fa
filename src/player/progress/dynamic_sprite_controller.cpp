/*
 * Drives visual effects on a main sprite and a list of extra ones. Squash and Stretch set the
 * scale at once, while Flash only resets counters; Update then runs the blink timer, paints the
 * sprites and eases the scale back to one. Awake marks the flash as finished, so nothing blinks
 * before the first Flash call.
 */
#include "player/progress/dynamic_sprite_controller.h"

#include <algorithm>

#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(DynamicSpriteController, engine::Component)

using engine::render::SpriteRenderer;

void DynamicSpriteController::Awake() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    if (!spriteRenderer) diagnostics::logging::DebugPlus::Log("No sprite attached to me!", diagnostics::logging::LogTypeGame::Gameplay);
    flashAmount = FLASH_AMOUNT;
}

// The two axes always add up to 2, so 0.8 gives (1.2, 0.8, 1): wider and flatter.
void DynamicSpriteController::Squash(float amount) { transform().SetLocalScale({2 - amount, amount, 1}); }

void DynamicSpriteController::Stretch(float amount) { transform().SetLocalScale({amount, 2 - amount, 1}); }

void DynamicSpriteController::Flash() {
    flashAmount = 0;
    // A blink already running keeps its remaining time, so repeated calls cannot hold the sprite
    // white by restarting the timer.
    if (flashTimer <= 0) flashTimer = FLASH_TIME;
}

void DynamicSpriteController::AddExtraSpriteRenderer(SpriteRenderer* sprite) {
    if (sprite) extraSpriteRenderers.emplace_back(sprite);
}

void DynamicSpriteController::RemoveExtraSpriteRenderer(SpriteRenderer* sprite) {
    auto it = std::find_if(extraSpriteRenderers.begin(), extraSpriteRenderers.end(),
                           [&](const engine::Ref<SpriteRenderer>& r) { return r.Get() == sprite; });
    if (it != extraSpriteRenderers.end()) extraSpriteRenderers.erase(it);
}

void DynamicSpriteController::Paint(SpriteRenderer& sprite, bool tintOn) const {
    if (useMaterials) sprite.flash = flashing_;
    if (useTint) sprite.color = tintOn ? tintColor : engine::Color::White();
}

void DynamicSpriteController::Update() {
    // 1. The flash: two blinks of a white half and a normal half.
    bool tintOn = true;
    flashing_ = false;
    if (useMaterials && flashAmount <= FLASH_AMOUNT - 1) {
        flashTimer -= engine::Time::deltaTime();
        // The timer counts down, so the white half comes first: above 0.125 of 0.25 seconds. The
        // tint is dropped meanwhile.
        if (flashTimer > FLASH_TIME / 2) {
            flashing_ = true;
            tintOn = false;
        }
        if (flashTimer <= 0) {
            ++flashAmount;
            flashTimer = flashAmount <= FLASH_AMOUNT - 1 ? FLASH_TIME : 0;
        }
    }

    // 2. Colours and flash mode on the main sprite and every extra one still there.
    if (SpriteRenderer* main = spriteRenderer.Get()) Paint(*main, tintOn);
    // One pass both paints the live sprites and drops references whose sprite is gone.
    std::erase_if(extraSpriteRenderers, [&](const engine::Ref<SpriteRenderer>& r) {
        SpriteRenderer* sprite = r.Get();
        if (!sprite) return true;
        Paint(*sprite, tintOn);
        return false;
    });

    // 3. Squash and stretch recover towards (1, 1, 1).
    const float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    const engine::Vec3 scale = transform().LocalScale();
    // Clamping keeps a long frame from overshooting (1, 1, 1). A decay of 0.125 and a step of 0.02
    // seconds close 0.0025 of the gap.
    const float t = std::clamp(scaleEffectDecay * dt, 0.0f, 1.0f);
    if (!(scale == engine::Vec3{1, 1, 1})) transform().SetLocalScale(scale + (engine::Vec3{1, 1, 1} - scale) * t);
}

void DynamicSpriteController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(flashTimer);
    hasher.AddInt(flashAmount);
}

}  // namespace player::progress
