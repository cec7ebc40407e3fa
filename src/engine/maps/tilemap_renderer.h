#pragma once
// TilemapRenderer: draws one tile layer of a Tiled map: only the cells the
// camera sees, each as a sprite quad (the backend batches quads that share a
// tileset picture into one draw call). The map converter adds one per tile
// layer; its settings name the map file and the layer:
//   {"type": "TilemapRenderer", "map": "data/maps/room.tmj", "layerIndex": 0,
//    "color": [1, 1, 1, 1], "sortingLayer": "Background", "sortingOrder": 0}
// The layer's top-left corner is at the object's origin; cells run right and
// down (towards negative y). Tile animations follow scaled game time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine::maps {

class LoadedMap;
struct TiledLayer;

class TilemapRenderer : public render::Renderer {
    SPROUT_COMPONENT(TilemapRenderer)
public:
    std::string map;     // the .tmj file
    int layerIndex = 0;  // depth-first index of the layer in the map
    Color color = Color::White();

    static void Describe(TypeBuilder<TilemapRenderer>& t) {
        t.Field("map", &TilemapRenderer::map).Field("layerIndex", &TilemapRenderer::layerIndex).Field("color", &TilemapRenderer::color);
    }

    void Awake() override;
    void Draw(render::Painter& painter) override;
    bool WorldBounds(Rect& out) const override;

    // The layer's cells, or null when the map or layer is missing.
    const TiledLayer* layer() const { return layer_; }
    // The gid at cell (x, y) from the top-left (flip flags included); 0 when empty or outside.
    std::uint32_t CellAt(int x, int y) const;
    // One cell's size in world units.
    Vec2 CellSize() const { return cellSize_; }
    // Tiles drawn in the last frame drawn (after culling its cells; 0 when the
    // whole layer was culled, so not drawn at all).
    int LastDrawnTiles() const;

private:
    bool Resolve();

    std::shared_ptr<const LoadedMap> data_;
    const TiledLayer* layer_ = nullptr;
    Vec2 cellSize_{1, 1};
    bool resolved_ = false;
    int lastDrawn_ = 0;
    std::uint64_t drawnInFrame_ = 0;  // the render system's frames drawn before that Draw
};

}  // namespace engine::maps
