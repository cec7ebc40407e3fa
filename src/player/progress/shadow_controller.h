#pragma once
// Follower shadows on sunset maps: the spawner (on the thing that casts the
// shadow) creates a shadow from a template when its map starts; the shadow
// follows its owner from beside it, so it takes none of the owner's scale or
// flips, and goes when the owner goes.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"

namespace player::progress {

class ShadowController : public engine::Component {
    SPROUT_COMPONENT(ShadowController)
public:
    engine::Ref<engine::GameObject> parentTransform;  // what it follows
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;  // the shadow's own picture
    engine::Vec3 offset{};
    bool active = false;  // follows every frame

    void Awake() override;
    void Update() override;
    // Keeps the values, shows the picture, moves beside the followed object
    // (under its parent) and places itself at its position + offset.
    void Setup(engine::GameObject* parent, engine::Vec3 offset, bool active, const engine::render::Sprite* sprite);

    static void Describe(engine::TypeBuilder<ShadowController>& t) {
        t.Field("spriteRenderer", &ShadowController::spriteRenderer)
            .Field("offset", &ShadowController::offset)
            .Field("active", &ShadowController::active);
    }
};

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

// Bobs a pointer arrow downward from its rest point on scaled time.
class ArrowController : public engine::Component {
    SPROUT_COMPONENT(ArrowController)
public:
    float amp = 0;
    float freq = 0;

    void Update() override;

    static void Describe(engine::TypeBuilder<ArrowController>& t) {
        t.Field("amp", &ArrowController::amp).Field("freq", &ArrowController::freq);
    }
};

}  // namespace player::progress
