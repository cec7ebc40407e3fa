/*
 * Draws a string in the world from a cached pixel layout. Draw asks Layout for it, which rebuilds
 * when a compared setting differs from the copy kept at the last build; LayoutToWorld then scales,
 * flips and anchors the result. WorldBounds is const and does not rebuild, so it works from
 * whatever layout exists.
 */
#include "engine/render/text_renderer.h"

#include "engine/render/painter.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(TextRenderer, engine::render::Renderer)

const TextLayout& TextRenderer::Layout() {
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    float wrapPx = wrapWidth > 0 ? wrapWidth * ppu : 0;
    // Colour is not compared: it goes to DrawText at draw time and does not move glyphs.
    if (!built_ || builtText_ != text || builtFont_ != font || builtSize_ != fontSize || builtWrap_ != wrapPx ||
        builtAlign_ != alignment) {
        TextOptions o;
        o.wrapWidth = wrapPx;
        o.align = alignment;
        layout_.Build(Fonts::Get(font, fontSize), text, o);
        builtText_ = text;
        builtFont_ = font;
        builtSize_ = fontSize;
        builtWrap_ = wrapPx;
        builtAlign_ = alignment;
        built_ = true;
    }
    return layout_;
}

Affine2D TextRenderer::LayoutToWorld(Vec2 size) const {
    float k = 1 / (pixelsPerUnit > 0 ? pixelsPerUnit : 1);
    // At 32 pixels per unit, a centred 64 by 16 layout has its left edge at -1 and its top at
    // 0.25.
    float anchorX = alignment == TextAlign::Left ? 0 : alignment == TextAlign::Center ? size.x / 2 : size.x;
    // Layout pixels are y down; the world is y up.
    Affine2D local{k, 0, 0, -k, -anchorX * k, size.y / 2 * k};
    return Affine2D::Then(Affine2D::FromWorld(transform().World()), local);
}

void TextRenderer::Draw(Painter& painter) {
    const TextLayout& l = Layout();
    if (l.Glyphs().empty()) return;
    painter.DrawText(l, Affine2D::Then(painter.WorldToScreen(), LayoutToWorld(l.Size())), color);
}

bool TextRenderer::WorldBounds(Rect& out) const {
    // Bounds use the last layout; a renderer is laid out when first drawn.
    Vec2 s = layout_.Size();
    if (text.empty() || s.x <= 0) {
        if (text.empty()) return false;
        // Counts bytes at half the font size each: "ABCD" at 16 gives 32 by 16 pixels.
        s = {static_cast<float>(text.size()) * fontSize * 0.5f, static_cast<float>(fontSize)};  // rough, before layout
    }
    Affine2D m = LayoutToWorld(s);
    Vec2 c[4] = {m.Apply({0, 0}), m.Apply({s.x, 0}), m.Apply({s.x, s.y}), m.Apply({0, s.y})};
    out = BoundsOf(c, 4);
    return true;
}

}  // namespace engine::render
