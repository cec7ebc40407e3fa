#pragma once
// TextRenderer: a short text in the world (labels, signs in test scenes).
// Glyphs are rasterised at `fontSize` pixels and drawn at `pixelsPerUnit`
// of them per world unit, centred vertically on the object and aligned
// horizontally on it (left-aligned text starts at the object).
#include <array>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {
template <>
struct EnumNames<render::TextAlign> {
    static constexpr std::array names{"Left", "Center", "Right"};
};
}  // namespace engine

namespace engine::render {

class TextRenderer : public Renderer {
    SPROUT_COMPONENT(TextRenderer)
public:
    std::string text;
    std::string font;  // family; "" = the default
    int fontSize = 16;
    float pixelsPerUnit = 32;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    float wrapWidth = 0;  // world units; 0 = no wrapping

    static void Describe(TypeBuilder<TextRenderer>& t) {
        // What it reads follows the language preference: not in the state hash.
        t.Field("text", &TextRenderer::text).NotHashed()
            .Field("font", &TextRenderer::font)
            .Field("fontSize", &TextRenderer::fontSize)
            .Field("pixelsPerUnit", &TextRenderer::pixelsPerUnit)
            .Field("color", &TextRenderer::color)
            .Field("alignment", &TextRenderer::alignment)
            .Field("wrapWidth", &TextRenderer::wrapWidth);
    }

    // The laid-out text (rebuilt when a setting changed).
    const TextLayout& Layout();

    void Draw(Painter& painter) override;
    bool WorldBounds(Rect& out) const override;

private:
    Affine2D LayoutToWorld(Vec2 size) const;
    TextLayout layout_;
    std::string builtText_, builtFont_;
    int builtSize_ = 0;
    float builtWrap_ = -1;
    TextAlign builtAlign_ = TextAlign::Left;
    bool built_ = false;
};

}  // namespace engine::render
