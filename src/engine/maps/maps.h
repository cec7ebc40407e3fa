#pragma once
// The map library: Tiled maps under data/maps/ by name, each turned once into
// a template named "maps/NAME" whose instance is the whole map (tiles, walls,
// objects). Instantiate it like any template:
//
//   const Template* t = maps::Maps::Get("world_demo_room");  // data/maps/world_demo_room.tmj
//   Instantiate(t, parent);
//
// or put a MapInstance component (map_instance.h) in scene or template data.
// Parsed maps and tilesets stay cached for the tile renderers; a map with
// problems in some objects still loads without them (each problem logged).
#include <memory>
#include <string>
#include <string_view>

#include "engine/maps/map_converter.h"
#include "engine/maps/tiled_map.h"

namespace engine {
class Template;
}

namespace engine::maps {

class TileAtlas;

// A parsed map with what drawing it needs.
class LoadedMap {
public:
    TiledMap map;
    float unitsPerPixel = 1.0f / 16;

    // Layers in depth-first order (a group before its members): the index a
    // TilemapRenderer names.
    const TiledLayer* LayerByIndex(int index) const;
    // Tile pictures and rectangles by gid; built (and images loaded) on first use.
    const TileAtlas& Atlas() const;

    // Lists the layers for LayerByIndex (once `map` is filled in).
    void IndexLayers();

    ~LoadedMap();

private:
    std::vector<const TiledLayer*> byIndex_;
    mutable std::unique_ptr<TileAtlas> atlas_;
};

class Maps {
public:
    // The maps folder: by default "<runtime data root>/maps", else "data/maps".
    static void SetRoot(std::string folder);
    static std::string Root();

    // The template of ROOT/NAME.tmj ("maps/NAME"), converting it on first use.
    // NAME may name a subfolder ("train/car_1") but not leave the folder.
    // Null (and logged) when the file is missing or is not a usable map.
    static const Template* Get(std::string_view name);

    struct Result {
        const Template* tmpl = nullptr;  // null when the map is unusable
        int errors = 0;
        int warnings = 0;
        ConvertStats stats;
    };
    // Reads a map file and registers it as template `templateName` (replacing
    // any of that name); the map's root object is named after the file.
    static Result Load(const std::string& path, const std::string& templateName);
    // The same for a document already in memory; `path` still places it
    // (tilesets and pictures are found relative to it) and names it in messages.
    static Result LoadDocument(const json& doc, const std::string& path, const std::string& templateName);

    // Parsed map data by file path, reading the file when it is not cached.
    static std::shared_ptr<const LoadedMap> Data(const std::string& path);

    // Forgets cached maps and tilesets (tests, benchmarks, reloading after an
    // edit). Templates already made stay registered; live renderers keep theirs.
    static void Clear();
};

}  // namespace engine::maps
