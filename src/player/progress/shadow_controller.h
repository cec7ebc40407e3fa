#pragma once
// A follower shadow on a sunset map, made by a ShadowSpawnerController when
// its map starts: it follows its owner from beside it, so it takes none of
// the owner's scale or flips, and goes when the owner goes.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite_renderer.h"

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

}  // namespace player::progress
