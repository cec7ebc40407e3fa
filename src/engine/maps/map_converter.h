#pragma once
// Turns a parsed Tiled map into an object tree in the scene format (scene.h),
// so that the ordinary scene builder makes it and every template and setting
// goes through the one loading path:
//
//   NAME                      the map root (the template's root)
//     <tile layer>            a TilemapRenderer drawing that layer's tiles
//     <object layer>          one child per Tiled object:
//       <object>              an instance of the template the object names
//     <group layer>           its member layers below it
//     Colliders               one static body: a TilemapCollider2D of merged
//                             wall boxes, and a collider per other tile shape
//
// Units: `pixelsPerUnit` map pixels make one world unit (map property
// "pixelsPerUnit", default 16). The map's top-left corner is at the root's
// origin; Tiled's y axis points down, the world's up, so the map lies at
// negative y. Tiled's clockwise rotations become counter-clockwise angles.
//
// docs/maps.md lists the properties each part reads.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/maps/tiled_map.h"

namespace engine::maps {

class MapReport;

struct ConvertStats {
    int objects = 0;       // Tiled objects turned into scene objects
    int skipped = 0;       // objects left out (unknown template, ...)
    int wallBoxes = 0;     // merged wall rectangles
    int wallShapes = 0;    // shapes from tiles' collision editor that are not whole cells
};

// Problems (unknown template, component or field, a value of the wrong kind)
// go to `report`; the object or setting concerned is left out and the rest
// of the map is built.
json ConvertMap(const TiledMap& map, const std::string& rootName, MapReport& report, ConvertStats* stats = nullptr);

// World units per map pixel (1 / the "pixelsPerUnit" property).
float UnitsPerPixel(const TiledMap& map);

}  // namespace engine::maps
