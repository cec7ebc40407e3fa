#pragma once
// TileAtlas: for every gid of a map, the picture and rectangle a tile is drawn
// from, its size in world units and its animation. Tileset pictures are loaded
// once per file and shared by every map that uses them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/maps/tiled_map.h"
#include "engine/render/sprite.h"

namespace engine::maps {

struct TileDraw {
    render::Sprite sprite;  // no image: nothing to draw
    Vec2 size;    // world units
    Vec2 offset;  // world units, from the cell's bottom-left corner to the tile's
    int firstFrame = 0, frameCount = 0;  // into TileAtlas frames
    int cycleMs = 0;
};

class TileAtlas {
public:
    TileAtlas(const TiledMap& map, float unitsPerPixel);

    // The tile of `gid` (flip flags ignored) at `timeMs` of its animation.
    const TileDraw& Lookup(std::uint32_t gid, double timeMs) const {
        gid &= ~kFlipMask;
        if (gid >= tiles_.size()) return empty_;
        const TileDraw& t = tiles_[gid];
        return t.frameCount ? Animated(t, timeMs) : t;
    }
    // How far (in cells) a tile may reach beyond its own cell: right and up.
    int OverflowRight() const { return overflowRight_; }
    int OverflowUp() const { return overflowUp_; }

private:
    struct Frame {
        std::uint32_t gid;
        int durationMs;
    };
    const TileDraw& Animated(const TileDraw& t, double timeMs) const;

    std::vector<TileDraw> tiles_;
    std::vector<Frame> frames_;
    std::vector<std::shared_ptr<const render::Image>> images_;  // keeps the pictures alive
    TileDraw empty_;
    int overflowRight_ = 0, overflowUp_ = 0;
};

// The picture at `path`, shared while anything holds it; null (logged) when
// it cannot be read.
std::shared_ptr<const render::Image> TilesetImage(const std::string& path);

// One tile as a sprite in the sprite library (pivot at its centre), named
// "<tileset file>#<id>", for tile objects drawn by a SpriteRenderer. Null
// when the tile has no picture.
const render::Sprite* TileSprite(const Tileset& tileset, int localId, float unitsPerPixel);

}  // namespace engine::maps
