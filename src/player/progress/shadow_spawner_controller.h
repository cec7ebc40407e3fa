#pragma once
// On the thing that casts a shadow on sunset maps: when its map starts it
// creates the shadow (a ShadowController) from a template.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "player/progress/shadow_controller.h"

namespace player::progress {

class ShadowSpawnerController : public engine::Component {
    SPROUT_COMPONENT(ShadowSpawnerController)
public:
    engine::Vec3 offset{};
    bool active = false;
    const engine::render::Sprite* overrideSprite = nullptr;  // optional
    const engine::Template* shadowPrefab = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;  // whose picture the shadow copies

    // Only on a map with its Sunset flag.
    void Start() override;
    // The shadow it made, if any (none outside sunset maps).
    ShadowController* GetShadow() const { return shadow_.Get(); }

    static void Describe(engine::TypeBuilder<ShadowSpawnerController>& t) {
        t.Field("offset", &ShadowSpawnerController::offset)
            .Field("active", &ShadowSpawnerController::active)
            .Field("overrideSprite", &ShadowSpawnerController::overrideSprite)
            .Field("shadowPrefab", &ShadowSpawnerController::shadowPrefab)
            .Field("spriteRenderer", &ShadowSpawnerController::spriteRenderer);
    }

private:
    engine::Ref<ShadowController> shadow_;
};

}  // namespace player::progress
