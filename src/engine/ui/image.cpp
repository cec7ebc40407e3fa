/*
 * Draws a sprite and reports its size. AppendDraw copies the fields into an ImageGeometryInput,
 * has BuildImageGeometry append triangles in element space, moves those to output space and adds
 * one draw item for them. SpriteSize serves drawing, native size and layout alike.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(Image, engine::ui::Graphic)

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetSprite", &Image::SetSprite);
}

// Gives (0, 0) for an empty name, when there is no source of sizes, or when that source does not
// know the sprite.
Vec2 Image::SpriteSize() const {
    Vec2 size;
    if (!sprite.empty())
        if (SpriteSizes* s = CurrentSpriteSizes(); s && s->SpriteSize(sprite, size)) return size;
    return {};
}

void Image::SetNativeSize() {
    Vec2 s = SpriteSize();
    // An unknown size leaves the rectangle as it is.
    if (s.x <= 0 || s.y <= 0) return;
    RectTransform& r = rectTransform();
    r.SetAnchors(r.AnchorMin(), r.AnchorMin());  // a fixed size needs equal anchors
    r.SetSizeDelta(s);
}

void Image::AppendDraw(const UiDrawContext& ctx, UiDrawList& list) {
    ImageGeometryInput in;
    in.rect = ctx.localRect;
    in.spriteSize = SpriteSize();
    in.type = type;
    in.fillMethod = fillMethod;
    in.fillOrigin = fillOrigin;
    in.fillAmount = fillAmount;
    in.fillClockwise = fillClockwise;
    in.preserveAspect = preserveAspect;
    if (material_.Has("_OffsetAmount")) {
        auto v = material_.GetVector("_OffsetAmount");
        in.uvOffset = {v[0], v[1]};
    }
    // The list already holds other vertices, so this marks where the image's own begin. Only those
    // are moved below; the earlier ones must stay as they are.
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    BuildImageGeometry(in, list.vertices);
    const auto count = static_cast<std::uint32_t>(list.vertices.size()) - first;
    // Nothing to draw, as with a fill amount of 0 or an empty rectangle, so no item is added.
    if (count == 0) return;
    for (std::uint32_t i = first; i < first + count; ++i) list.vertices[i].position = ctx.ToOutput(list.vertices[i].position);
    UiDrawItem item;
    item.kind = UiDrawKind::Triangles;
    item.canvas = ctx.canvas;
    item.sprite = sprite;
    item.color = color * ctx.multiplier;
    item.firstVertex = first;
    item.vertexCount = count;
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    list.items.push_back(item);
}

// The sprite's size along the axis is the only size reported; the other two stay 0.
LayoutSizes Image::GetLayoutSizes(int axis) {
    Vec2 s = SpriteSize();
    return {0, axis == 0 ? s.x : s.y, 0};
}

}  // namespace engine::ui
