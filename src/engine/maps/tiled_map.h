#pragma once
// Tiled's JSON map format (.tmj) and tilesets (.tsj), as Tiled 1.8 saves them
// (1.9's "class" key is read as well as 1.8's "type"). Only the parts the game
// uses are kept; pixel units and Tiled's y-down axis are left as they are here
// (map_converter.h turns them into world units).
//
// Supported: orthogonal, finite maps; tile layers stored as CSV arrays or
// uncompressed base64; object groups; group layers; image layers are skipped
// with a warning. Tilesets embedded or external .tsj, single-image or
// image-collection, with per-tile properties, collision shapes and animations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace engine::maps {

using json = nlohmann::json;
class MapReport;

// A custom property. `type` is Tiled's: "string", "int", "float", "bool",
// "color", "file", "object" or "class"; `propertyType` names a custom class or
// enumeration (Tiled 1.8's custom types), empty otherwise.
struct TiledProperty {
    std::string name;
    std::string type = "string";
    std::string propertyType;
    json value;
};
using TiledProperties = std::vector<TiledProperty>;

const TiledProperty* FindProperty(const TiledProperties& properties, std::string_view name);
// The named bool/int/float/string property, or `fallback` when it is missing
// or of another type.
bool BoolProperty(const TiledProperties& properties, std::string_view name, bool fallback);
double NumberProperty(const TiledProperties& properties, std::string_view name, double fallback);
std::string StringProperty(const TiledProperties& properties, std::string_view name, std::string fallback = {});

// Flip flags kept in the top bits of a tile layer's cell values (gids).
inline constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t kFlipVertical = 0x40000000u;
inline constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
inline constexpr std::uint32_t kFlipHexRotation = 0x10000000u;
inline constexpr std::uint32_t kFlipMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal | kFlipHexRotation;

struct TiledObject {
    enum class Shape { Rectangle, Point, Ellipse, Polygon, Polyline, Text, Tile };
    int id = 0;
    std::string name;
    std::string className;  // "type" in Tiled 1.8, "class" from 1.9
    Shape shape = Shape::Rectangle;
    double x = 0, y = 0, width = 0, height = 0;  // pixels; y down
    double rotation = 0;                          // degrees, clockwise
    bool visible = true;
    std::uint32_t gid = 0;           // tile objects (with flip flags)
    std::vector<Vec2> points;        // polygon and polyline, relative to (x, y)
    TiledProperties properties;
};

struct TileFrame {
    int tileId = 0;
    int durationMs = 0;
};

struct TilesetTile {
    int id = 0;
    std::string className;
    TiledProperties properties;
    std::vector<TiledObject> collision;  // the tile's collision shapes (pixels in the tile, y down)
    std::vector<TileFrame> animation;
    std::string image;  // image-collection tilesets: resolved path of this tile's picture
    int imageWidth = 0, imageHeight = 0;
};

struct Tileset {
    std::string name;
    std::string file;   // the .tsj, or the map for an embedded tileset
    std::string image;  // resolved path of the tileset picture; empty for image collections
    int imageWidth = 0, imageHeight = 0;
    int tileWidth = 0, tileHeight = 0;
    int columns = 0, tileCount = 0;
    int margin = 0, spacing = 0;
    Vec2 tileOffset;  // pixels, y down
    TiledProperties properties;
    std::vector<TilesetTile> tiles;  // only tiles that carry data, sorted by id

    const TilesetTile* FindTile(int id) const;
    // The tile's rectangle in the tileset picture (pixels, top-left origin).
    Rect SourceRect(int id) const;
};

struct TiledLayer {
    enum class Kind { Tiles, Objects, Image, Group };
    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    bool visible = true;
    float opacity = 1;
    Vec2 offset;  // pixels, y down
    Color tint = Color::White();
    TiledProperties properties;
    // Tiles: width * height gids, row by row from the top-left.
    int width = 0, height = 0;
    std::vector<std::uint32_t> cells;
    // Objects.
    std::vector<TiledObject> objects;
    // Group.
    std::vector<TiledLayer> layers;
};

struct TilesetRef {
    std::uint32_t firstGid = 1;
    std::shared_ptr<const Tileset> tileset;  // null when it could not be read
    std::string source;                      // as written in the map ("" when embedded)
};

struct TiledMap {
    std::string file;
    int width = 0, height = 0;          // cells
    int tileWidth = 0, tileHeight = 0;  // pixels
    TiledProperties properties;
    std::vector<TilesetRef> tilesets;  // ascending firstGid
    std::vector<TiledLayer> layers;    // drawing order, bottom first

    // The tileset that holds `gid` (flip flags ignored) and the tile's local id.
    const TilesetRef* TilesetFor(std::uint32_t gid, int* localId) const;
    // Every layer, depth first (group layers before their members).
    void ForEachLayer(const std::function<void(const TiledLayer&)>& fn) const;
    const TiledLayer* FindLayer(int id) const;
};

// Reads external tilesets by resolved path; the map library shares them between maps.
using TilesetSource = std::function<std::shared_ptr<const Tileset>(const std::string& path, MapReport& report)>;

// Parses a map document. Problems go to `report`; parts that cannot be read
// are left out. Returns false when the file is not a usable map at all.
bool ParseMap(const json& doc, const std::string& file, const TilesetSource& tilesets, MapReport& report,
              TiledMap& out);
// Parses a tileset document (.tsj, or the body of an embedded tileset).
bool ParseTileset(const json& doc, const std::string& file, MapReport& report, Tileset& out);
// Reads and parses a .tsj file.
std::shared_ptr<const Tileset> LoadTilesetFile(const std::string& path, MapReport& report);

// A path written in `fromFile` (relative to its folder). Empty when the result
// would be absolute or climb out of the working folder.
std::string ResolveRelative(const std::string& fromFile, std::string_view relative);

}  // namespace engine::maps
