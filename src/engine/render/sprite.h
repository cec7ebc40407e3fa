#pragma once
// Sprite: a rectangle of an image with a pivot and a pixels-per-unit scale.
// Sprites are found by name (see sprite_library.h); a component field
// `const render::Sprite* sprite` loads from that name in scene and template data.
#include <string>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"

namespace engine::render {

class Image;

inline constexpr float kDefaultPixelsPerUnit = 16;

struct Sprite {
    std::string name;
    const Image* image = nullptr;
    Rect rect;                   // pixels in the image, (0, 0) top-left, y down
    Vec2 pivot{0.5f, 0.5f};      // normalised; (0, 0) is the bottom-left corner, (0.5, 0) bottom centre
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    // 9-slice borders in pixels (left, bottom, right, top); zero when not sliced.
    float border[4] = {0, 0, 0, 0};

    // Size in world units.
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Local rectangle in world units around the pivot: x, y are the bottom-left corner.
    Rect LocalBounds() const {
        Vec2 s = WorldSize();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

}  // namespace engine::render

namespace engine {

// Sprites load from their name; an unknown name is an error naming the file and
// field being read and leaves the field empty (nothing is drawn).
template <>
struct FieldTraits<const render::Sprite*> {
    static void Load(const render::Sprite*& v, const json& j, LoadContext& ctx);
    static json Save(const render::Sprite* v) { return v ? json(v->name) : json(nullptr); }
    static void Copy(const render::Sprite*& d, const render::Sprite* const& s, const CloneContext&) { d = s; }
};

}  // namespace engine
