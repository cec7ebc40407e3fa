#include "engine/render/sprite_renderer.h"

#include "engine/render/painter.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(SpriteRenderer, engine::render::Renderer)

Vec2 SpriteRenderer::DrawnSize() const {
    if (!sprite) return {};
    Vec2 s = sprite->WorldSize();
    if (drawMode == SpriteDrawMode::Tiled) return {size.x > 0 ? size.x : s.x, size.y > 0 ? size.y : s.y};
    return s;
}

Affine2D SpriteRenderer::UnitToWorld() const {
    Vec2 area = DrawnSize();
    Affine2D unitToLocal{area.x, 0, 0, area.y, -sprite->pivot.x * area.x, -sprite->pivot.y * area.y};
    Affine2D flip = Affine2D::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    return Affine2D::Then(Affine2D::FromWorld(transform().World()), Affine2D::Then(flip, unitToLocal));
}

void SpriteRenderer::Draw(Painter& painter) {
    if (!sprite || !sprite->image) return;
    SpriteDrawOptions o;
    o.color = color;
    o.silhouette = flash;
    o.uvOffset = materialOffset;
    if (drawMode == SpriteDrawMode::Tiled) {
        Vec2 s = sprite->WorldSize(), area = DrawnSize();
        o.tiles = {s.x > 0 ? area.x / s.x : 1, s.y > 0 ? area.y / s.y : 1};
    }
    painter.DrawSprite(*sprite, Affine2D::Then(painter.WorldToScreen(), UnitToWorld()), o);
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    if (!sprite || !sprite->image) return false;
    Affine2D m = UnitToWorld();
    Vec2 c[4] = {m.Apply({0, 0}), m.Apply({1, 0}), m.Apply({1, 1}), m.Apply({0, 1})};
    out = BoundsOf(c, 4);
    return true;
}

}  // namespace engine::render
