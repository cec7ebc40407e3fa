/*
 * Places a sprite in the world, once or repeated over an area, and reports the box it covers.
 * DrawnSize feeds both paths: Draw builds a matrix through UnitToWorld, while WorldBounds works
 * out the same geometry by hand. A change to pivot, flip or size handling therefore has to be made
 * in both.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/object/game_object.h"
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
    // Puts the pivot at the origin, so 2 units wide with pivot 0.5 spans -1 to 1. Needs a sprite,
    // which Draw checks first.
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
        // Repeats may be fractional: a 5 unit area over a 2 unit sprite gives 2.5.
        o.tiles = {s.x > 0 ? area.x / s.x : 1, s.y > 0 ? area.y / s.y : 1};
    }
    painter.DrawSprite(*sprite, Affine2D::Then(painter.WorldToScreen(), UnitToWorld()), o);
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    // Asked of every renderer every frame drawn (culling): the box of the
    // mapped quad from its centre and half sizes, without composing matrices.
    if (!sprite || !sprite->image) return false;
    const Vec2 area = DrawnSize();
    float cx = (0.5f - sprite->pivot.x) * area.x, cy = (0.5f - sprite->pivot.y) * area.y;
    if (flipX) cx = -cx;  // flips mirror about the pivot
    if (flipY) cy = -cy;
    const Affine& w = gameObject()->transform().World();
    const float a = w.m[0], b = w.m[1], c = w.m[3], d = w.m[4];
    const float hx = 0.5f * area.x, hy = 0.5f * area.y;
    // Absolute values keep the extents positive under rotation or mirroring: a 2 by 1 area turned
    // 90 degrees gets half sizes 0.5 and 1.
    const float ex = std::abs(a) * hx + std::abs(c) * hy, ey = std::abs(b) * hx + std::abs(d) * hy;
    const float x = a * cx + c * cy + w.t.x, y = b * cx + d * cy + w.t.y;
    out = {x - ex, y - ey, 2 * ex, 2 * ey};
    return true;
}

}  // namespace engine::render
