#pragma once
// The interface as drawn in one frame: a list of items in draw order (later
// on top), which a renderer turns into pixels. Nothing in it is owned by the
// renderer; the text views stay valid until the next frame's updates.
//
// Coordinates: items of a screen canvas are in window pixels, y DOWN, origin
// top-left (what SDL draws in); items of a world canvas are in world units,
// y up. A clip rectangle is in the same space as its item.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/transform.h"

namespace engine::ui {

struct UiVertex {
    Vec2 position;
    Vec2 uv;  // 0..1 over the sprite, v down (0 at the sprite's top)
};

// One piece of text of one style on one line. Its top-left corner is at
// `position`; the text runs along `right` with its lines going `down` (unit
// vectors in the output space, so a rotated element turns its text).
struct UiTextRunDraw {
    std::string_view text;  // UTF-8
    std::string_view font;  // "" = the default font
    float size = 14;        // font size in output units (pixels on a screen canvas)
    bool bold = false;
    bool italic = false;
    Color color;
    Vec2 position;
    Vec2 right{1, 0};
    Vec2 down{0, 1};
    float width = 0;        // advance of the whole run, in output units (as laid out)
};

enum class UiDrawKind : std::uint8_t { Triangles, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Triangles;
    std::uint16_t canvas = 0;  // into UiDrawList::canvases
    // Triangles: a triangle list, 3 vertices each, textured by `sprite`
    // ("" = untextured) and multiplied by `color`.
    std::string_view sprite;
    Color color;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    // Text.
    std::uint32_t firstRun = 0, runCount = 0;
    bool clipped = false;
    Rect clip;  // x, y = the corner with the smallest coordinates
};

struct UiDrawCanvas {
    bool worldSpace = false;
    int sortingOrder = 0;
    std::string_view sortingLayer;
};

struct UiDrawList {
    Vec2 screenSize;
    std::vector<UiDrawCanvas> canvases;
    std::vector<UiDrawItem> items;
    std::vector<UiVertex> vertices;
    std::vector<UiTextRunDraw> runs;
    void Clear() {
        canvases.clear();
        items.clear();
        vertices.clear();
        runs.clear();
    }
};

// Whoever draws the interface; handed the list once a frame, after LateUpdate.
class UiDrawSink {
public:
    virtual ~UiDrawSink() = default;
    virtual void DrawUi(const UiDrawList& list) = 0;
};

// Where one element draws: its matrix, its colour multiplier, its clip.
struct UiDrawContext {
    Affine matrix;          // element space to canvas space
    Rect localRect;         // the element's rectangle in its own space
    Color multiplier;       // tint × canvas-group alpha
    bool clipped = false;
    Rect clip;              // output space
    std::uint16_t canvas = 0;
    bool screenSpace = true;
    float screenHeight = 0;
    // Element space to output space (window pixels y down, or world units).
    Vec2 ToOutput(Vec2 local) const {
        Vec3 p = matrix.Apply(Vec3(local));
        return screenSpace ? Vec2{p.x, screenHeight - p.y} : Vec2{p.x, p.y};
    }
};

}  // namespace engine::ui
