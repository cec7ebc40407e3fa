#pragma once
// The triangles an image draws in its rectangle: the whole sprite, the sprite
// repeated at its own size, or a part of it for a fill (horizontal, vertical
// or radial). A texture offset (the "_OffsetAmount" material property)
// scrolls the sprite inside the rectangle, wrapping around.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

enum class ImageType : std::uint8_t { Simple, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

struct ImageGeometryInput {
    Rect rect;               // element space, y up
    Vec2 spriteSize;         // pixels; (0, 0) when unknown
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vec2 uvOffset;           // in sprite sizes (1 = one whole sprite)
};

// Appends a triangle list in element space (uv over the sprite, v down).
void BuildImageGeometry(const ImageGeometryInput& in, std::vector<UiVertex>& out);

}  // namespace engine::ui
