/*
 * Builds a table indexed by gid from a parsed map's tilesets, so that finding what to draw for a
 * cell is one array lookup. The constructor goes over the tilesets twice: first to size the table,
 * then to fill in picture, source rectangle, size, offset and animation. Pictures come through
 * TilesetImage, whose cache holds weak pointers, while the atlas keeps the strong ones. Animated
 * tiles store a range in one shared frame list, from which Animated picks by time. TileSprite is a
 * separate path that puts a single tile into the sprite library.
 */
#include "engine/maps/tile_atlas.h"

#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/render/image.h"
#include "engine/render/sprite_library.h"

namespace engine::maps {

namespace {
// Gids above this are not drawn: a table this size covers any real tileset mix.
constexpr std::uint32_t kMaxGid = 1u << 20;

std::map<std::string, std::weak_ptr<const render::Image>, std::less<>>& ImageCache() {
    static std::map<std::string, std::weak_ptr<const render::Image>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const render::Image> TilesetImage(const std::string& path) {
    auto& cache = ImageCache();
    // An entry whose picture has been released fails lock() and falls through to a fresh load,
    // which then overwrites it.
    if (auto it = cache.find(path); it != cache.end())
        if (auto live = it->second.lock()) return live;
    std::string error;
    std::unique_ptr<render::Image> img = render::Image::Load(path, &error);
    if (!img) {
        log::Error("tileset picture \"" + path + "\": " + (error.empty() ? "cannot be read" : error));
        // Failures are not cached here, so a later call with the same path tries the file and logs
        // again.
        return nullptr;
    }
    std::shared_ptr<const render::Image> shared(std::move(img));
    cache[path] = shared;
    return shared;
}

const render::Sprite* TileSprite(const Tileset& ts, int id, float upp) {
    std::string name = ts.file + "#" + std::to_string(id);
    if (const render::Sprite* known = render::Sprites::Find(name)) return known;
    const TilesetTile* tile = ts.FindTile(id);
    std::string path = ts.image.empty() ? (tile ? tile->image : std::string()) : ts.image;
    if (path.empty() || id < 0 || (!ts.image.empty() && ts.tileCount > 0 && id >= ts.tileCount)) return nullptr;
    auto image = TilesetImage(path);
    if (!image) return nullptr;
    // The library keeps plain pointers to pictures: keep these for the program's life.
    static std::vector<std::shared_ptr<const render::Image>> kept;
    kept.push_back(image);
    render::Sprite s;
    s.name = name;
    s.image = image.get();
    s.rect = ts.image.empty() ? Rect{0, 0, float(image->Width()), float(image->Height())} : ts.SourceRect(id);
    s.pivot = {0.5f, 0.5f};
    s.pixelsPerUnit = 1 / upp;
    return render::Sprites::Add(s);
}

TileAtlas::TileAtlas(const TiledMap& map, float upp) {
    std::uint32_t maxGid = 0;
    for (const TilesetRef& ref : map.tilesets) {
        if (!ref.tileset) continue;
        const Tileset& ts = *ref.tileset;
        int count = ts.tileCount;
        // Tiles are sorted by id, so the last has the highest. Ids may have gaps: three tiles with
        // ids 0, 4 and 9 need a count of 10.
        if (!ts.tiles.empty()) count = std::max(count, ts.tiles.back().id + 1);
        // Summed in 64 bits so it cannot wrap. A first gid of 1 with 64 tiles ends at 65, giving
        // slots 0 to 64; slot 0 stays empty.
        std::uint64_t end = std::uint64_t(ref.firstGid) + std::uint64_t(std::max(count, 0));
        maxGid = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(maxGid, end), kMaxGid));
    }
    tiles_.resize(maxGid);
    std::map<std::string, const render::Image*> loaded;
    // Keeps one strong reference per picture and remembers failed paths as null, so a bad path is
    // logged once per atlas, not once per tile.
    auto image = [&](const std::string& path) -> const render::Image* {
        if (path.empty()) return nullptr;
        if (auto it = loaded.find(path); it != loaded.end()) return it->second;
        auto img = TilesetImage(path);
        const render::Image* raw = img.get();
        if (img) images_.push_back(std::move(img));
        loaded[path] = raw;
        return raw;
    };
    const float cellW = map.tileWidth * upp, cellH = map.tileHeight * upp;
    float reachRight = 0, reachUp = 0;
    for (const TilesetRef& ref : map.tilesets) {
        if (!ref.tileset) continue;
        const Tileset& ts = *ref.tileset;
        const render::Image* sheet = image(ts.image);
        int count = ts.tileCount;
        if (!ts.tiles.empty()) count = std::max(count, ts.tiles.back().id + 1);
        for (int id = 0; id < count; ++id) {
            std::uint64_t gid = std::uint64_t(ref.firstGid) + std::uint64_t(id);
            if (gid >= tiles_.size()) break;
            const TilesetTile* tile = ts.FindTile(id);
            const render::Image* img = sheet;
            Rect src;
            if (ts.image.empty()) {
                if (!tile || tile->image.empty()) continue;
                img = image(tile->image);
                src = {0, 0, float(tile->imageWidth), float(tile->imageHeight)};
                if (img && (src.width <= 0 || src.height <= 0)) src = {0, 0, float(img->Width()), float(img->Height())};
            } else {
                src = ts.SourceRect(id);
            }
            if (!img || img->Width() <= 0 || img->Height() <= 0) continue;
            TileDraw& d = tiles_[gid];
            d.sprite.image = img;
            d.sprite.rect = src;
            d.sprite.pivot = {0, 0};
            d.sprite.pixelsPerUnit = 1 / upp;
            d.size = {src.width * upp, src.height * upp};
            // Tiled puts a tile's bottom-left on the cell's bottom-left; the
            // tileset's offset moves it (pixels, y down).
            d.offset = {ts.tileOffset.x * upp, -ts.tileOffset.y * upp};
            // With 16 pixel cells at 1/16 unit per pixel, a 32x48 tile reaches 1 unit right and 2
            // up, which becomes 1 and 2 cells of overflow.
            reachRight = std::max(reachRight, d.offset.x + d.size.x - cellW);
            reachUp = std::max(reachUp, d.offset.y + d.size.y - cellH);
            if (tile && !tile->animation.empty()) {
                d.firstFrame = static_cast<int>(frames_.size());
                for (const TileFrame& f : tile->animation) {
                    // Animation ids are local to the tileset, so they are shifted to gids: id 3
                    // with first gid 65 is stored as 68.
                    frames_.push_back({ref.firstGid + static_cast<std::uint32_t>(std::max(f.tileId, 0)), f.durationMs});
                    d.cycleMs += f.durationMs;
                }
                d.frameCount = static_cast<int>(tile->animation.size());
            }
        }
    }
    overflowRight_ = cellW > 0 ? static_cast<int>(std::ceil(reachRight / cellW)) : 0;
    overflowUp_ = cellH > 0 ? static_cast<int>(std::ceil(reachUp / cellH)) : 0;
}

// Subtracts frame durations until the time falls inside one. With frames of 100 and 200 ms, time
// 750 becomes 150, passes the first frame and lands 50 ms into the second.
const TileDraw& TileAtlas::Animated(const TileDraw& t, double timeMs) const {
    if (t.cycleMs <= 0) return t;
    double at = std::fmod(timeMs, static_cast<double>(t.cycleMs));
    // fmod keeps the sign of the time: -50 in a 300 ms cycle becomes 250.
    if (at < 0) at += t.cycleMs;
    for (int i = 0; i < t.frameCount; ++i) {
        const Frame& f = frames_[static_cast<size_t>(t.firstFrame + i)];
        if (at < f.durationMs) {
            if (f.gid >= tiles_.size()) return empty_;
            const TileDraw& frame = tiles_[f.gid];
            // A frame without a picture shows the tile's own picture instead of a hole.
            return frame.sprite.image ? frame : t;
        }
        at -= f.durationMs;
    }
    return t;
}

}  // namespace engine::maps
