#pragma once
// Placeholder art: simple shapes and colours described in JSON, rasterised at
// load time into an Image like any other (no anti-aliasing, so pixel art stays crisp).
//
//   {"size": [16, 16],                      canvas in pixels (per frame)
//    "shapes": [SHAPE, ...]}                one picture, or
//    "frames": [{"name": "idle_0", "shapes": [SHAPE, ...]}, ...]}   a strip of frames
// SHAPE (pixel coordinates, (0, 0) top-left, y down):
//   {"type": "rect",    "rect": [x, y, w, h]}                        (default: the whole canvas)
//   {"type": "ellipse", "rect": [x, y, w, h]}  or  "center": [cx, cy], "radius": r or [rx, ry]
//   {"type": "circle",  ...same as ellipse}
//   {"type": "polygon", "points": [[x, y], [x, y], [x, y], ...]}
// and for every shape "color" (fill, default white; alpha 0 for none),
// "outline" (width in pixels, default 0) and "outlineColor" (default black).
// Later shapes are painted over earlier ones (alpha blended).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/render/image.h"

namespace engine::render {

struct PlaceholderFrame {
    std::string name;  // "" for a single picture
    Rect rect;
};

struct Placeholder {
    std::unique_ptr<Image> image;
    std::vector<PlaceholderFrame> frames;  // one per frame, left to right
};

// Rasterises `desc`; problems (bad shapes, bad colours) are appended to
// `problems` and the shape is skipped. Null image when the canvas itself is unusable.
Placeholder RasterisePlaceholder(const nlohmann::json& desc, const std::string& source,
                                 std::vector<std::string>& problems);

// Paints `shapes` onto `image` with the canvas origin at (originX, originY).
void PaintShapes(Image& image, int originX, int originY, int canvasW, int canvasH, const nlohmann::json& shapes,
                 std::vector<std::string>& problems);

}  // namespace engine::render
