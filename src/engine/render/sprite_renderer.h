#pragma once
// SpriteRenderer: draws a sprite at its object's transform (position,
// rotation, scale, negative scale and (0, 180, 0) mirroring included).
#include <array>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine::render {

enum class SpriteDrawMode { Simple, Tiled };

}  // namespace engine::render

namespace engine {
template <>
struct EnumNames<render::SpriteDrawMode> {
    static constexpr std::array names{"Simple", "Tiled"};
};
}  // namespace engine

namespace engine::render {

class SpriteRenderer : public Renderer {
    SPROUT_COMPONENT(SpriteRenderer)
public:
    // What the world box depends on besides the transform comes first and
    // together: the culling cache watches these bytes (see the constructor).
    const Sprite* sprite = nullptr;  // none: nothing is drawn
    // Tiled mode: the drawn area in world units, filled with repeats of the
    // sprite from its bottom-left; an axis at 0 or below takes the sprite's size.
    Vec2 size{0, 0};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    bool flipX = false, flipY = false;  // mirror about the pivot
    Color color = Color::White();       // tint and alpha
    // Drawn white with the sprite's alpha: the tint is off (damage flash).
    bool flash = false;
    // Texture offset in sprite sizes (wraps), for scrolling backgrounds.
    Vec2 materialOffset{0, 0};

    static void Describe(TypeBuilder<SpriteRenderer>& t) {
        t.Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("drawMode", &SpriteRenderer::drawMode)
            .Field("size", &SpriteRenderer::size)
            .Field("flash", &SpriteRenderer::flash)
            // Scrolled for show, from the effect generator: not in the state hash.
            .Field("materialOffset", &SpriteRenderer::materialOffset).NotHashed();
    }

    SpriteRenderer() {
        SetBoundsCaching(BoundsCaching::WithTransform);
        WatchBoundsFields(&sprite, &flipY + 1);
    }

    // World size of the drawn area (the sprite's own size in simple mode).
    Vec2 DrawnSize() const;

    void Draw(Painter& painter) override;
    bool WorldBounds(Rect& out) const override;

private:
    Affine2D UnitToWorld() const;
};

}  // namespace engine::render
