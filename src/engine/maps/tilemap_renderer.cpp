/*
 * Draws one tile layer by walking the grid cells under the screen and issuing a sprite for each
 * that has a picture. Resolve looks the layer up once and fills data_, layer_ and cellSize_, which
 * the other methods read; until it succeeds, CellAt gives 0 and WorldBounds false. Rows count down
 * from the top while local y points up, so row y spans -(y + 1) to -y cell heights.
 */
#include "engine/maps/tilemap_renderer.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/maps/tile_atlas.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

namespace engine::maps {

SPROUT_REGISTER_COMPONENT(TilemapRenderer, engine::render::Renderer)

void TilemapRenderer::Awake() {
    Renderer::Awake();
    Resolve();
}

bool TilemapRenderer::Resolve() {
    if (resolved_) return layer_ != nullptr;
    // Set before the lookup, so a missing map or layer is logged once and later calls just return
    // false. Changing map or layerIndex after this point has no effect.
    resolved_ = true;
    data_ = map.empty() ? nullptr : Maps::Data(map);
    layer_ = data_ ? data_->LayerByIndex(layerIndex) : nullptr;
    if (layer_ && layer_->kind != TiledLayer::Kind::Tiles) layer_ = nullptr;
    if (!layer_) {
        log::Error("TilemapRenderer on \"" + gameObject()->Path() + "\": no tile layer " + std::to_string(layerIndex) +
                   " in map \"" + map + "\"");
        return false;
    }
    float upp = data_->unitsPerPixel;
    cellSize_ = {data_->map.tileWidth * upp, data_->map.tileHeight * upp};
    return true;
}

std::uint32_t TilemapRenderer::CellAt(int x, int y) const {
    if (!layer_ || x < 0 || y < 0 || x >= layer_->width || y >= layer_->height) return 0;
    return layer_->cells[static_cast<size_t>(y) * static_cast<size_t>(layer_->width) + static_cast<size_t>(x)];
}

bool TilemapRenderer::WorldBounds(Rect& out) const {
    if (!layer_) return false;
    const TileAtlas& atlas = data_->Atlas();
    float w = (layer_->width + atlas.OverflowRight()) * cellSize_.x;
    float h = (layer_->height + atlas.OverflowUp()) * cellSize_.y;
    // Oversized tiles stick out to the right and upwards, so the box starts above the origin: with
    // 10 rows, an overflow of 1 and cells 1 unit high, top is 1, h is 11 and the bottom edge lies
    // at -10.
    float top = atlas.OverflowUp() * cellSize_.y;
    render::Affine2D m = render::Affine2D::FromWorld(transform().World());
    Vec2 c[4] = {m.Apply({0, top - h}), m.Apply({w, top - h}), m.Apply({w, top}), m.Apply({0, top})};
    out = render::BoundsOf(c, 4);
    return true;
}

int TilemapRenderer::LastDrawnTiles() const {
    const render::RenderSystem* rs = render::RenderSystem::Current();
    // Draw stores the frame count from before its own frame was added, so a stored 41 matches a
    // count of 42; at 43 the layer missed a frame and the tally reads 0.
    return rs && drawnInFrame_ + 1 == rs->FramesDrawn() ? lastDrawn_ : 0;
}

void TilemapRenderer::Draw(render::Painter& painter) {
    lastDrawn_ = 0;
    if (const render::RenderSystem* rs = render::RenderSystem::Current()) drawnInFrame_ = rs->FramesDrawn();
    if (!Resolve()) return;
    const TileAtlas& atlas = data_->Atlas();
    const render::Affine2D toScreen =
        render::Affine2D::Then(painter.WorldToScreen(), render::Affine2D::FromWorld(transform().World()));
    // A transform squashed to zero area has no inverse, and the culling below needs one.
    if (toScreen.Determinant() == 0) return;

    // The cells under the screen: its corners taken back into the layer's space.
    const render::Affine2D toLocal = toScreen.Inverse();
    const float sw = painter.Width(), sh = painter.Height();
    Vec2 corners[4] = {toLocal.Apply({0, 0}), toLocal.Apply({sw, 0}), toLocal.Apply({sw, sh}), toLocal.Apply({0, sh})};
    Rect view = render::BoundsOf(corners, 4);
    const float cw = cellSize_.x, ch = cellSize_.y;
    // The range is widened to the left and downwards because a big tile there can reach into view.
    // With ch = 1, no overflow and a view from y -5.5 to -2.5, y0 is 2 and y1 is 6, so rows 2 to 5
    // are drawn.
    int x0 = static_cast<int>(std::floor(view.x / cw)) - atlas.OverflowRight();
    int x1 = static_cast<int>(std::ceil((view.x + view.width) / cw));
    int y0 = static_cast<int>(std::floor(-(view.y + view.height) / ch));
    int y1 = static_cast<int>(std::ceil(-view.y / ch)) + atlas.OverflowUp();
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, layer_->width);
    y1 = std::min(y1, layer_->height);
    if (x0 >= x1 || y0 >= y1) return;

    const double timeMs = Runtime::Current() ? Runtime::Current()->time() * 1000.0 : 0.0;
    render::SpriteDrawOptions options;
    options.color = color;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = layer_->cells.data() + static_cast<size_t>(y) * static_cast<size_t>(layer_->width);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t gid = row[x];
            if ((gid & ~kFlipMask) == 0) continue;
            const TileDraw& t = atlas.Lookup(gid, timeMs);
            if (!t.sprite.image) continue;
            // The picture's unit square (y up) goes onto the tile's place;
            // Tiled's flips act on it first: diagonal (a mirror about the
            // top-left to bottom-right line), then horizontal, then vertical.
            render::Affine2D unit;
            if (gid & kFlipDiagonal) unit = {0, -1, -1, 0, 1, 1};
            if (gid & kFlipHorizontal) unit = render::Affine2D::Then({-1, 0, 0, 1, 1, 0}, unit);
            if (gid & kFlipVertical) unit = render::Affine2D::Then({1, 0, 0, -1, 0, 1}, unit);
            // Anchors the picture at the cell's bottom-left corner, so a tile taller than its cell
            // grows upwards.
            const render::Affine2D place{t.size.x, 0, 0, t.size.y, x * cw + t.offset.x, -(y + 1) * ch + t.offset.y};
            painter.DrawSprite(t.sprite, render::Affine2D::Then(toScreen, render::Affine2D::Then(place, unit)), options);
            ++lastDrawn_;
        }
    }
}

}  // namespace engine::maps
