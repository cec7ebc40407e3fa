#pragma once
// Image: a sprite (by name; "" draws a plain rectangle of its colour) in the
// element's rectangle, whole, repeated at its own size, or filled part way.
// The material is the image's own copy: Material() properties set from code
// change this image only (see ui_material.h).
#include <string>

#include "engine/object/field_traits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/ui_material.h"

namespace engine::ui {

class Image : public Graphic, public LayoutSource {
    SPROUT_COMPONENT(Image)
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(std::string name) { sprite = std::move(name); }
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }

    UiMaterial& Material() { return material_; }
    const UiMaterial& Material() const { return material_; }
    // After changing material properties; the next frame draws them anyway.
    void SetMaterialDirty() {}

    // The sprite's size in pixels, (0, 0) when unknown.
    Vec2 SpriteSize() const;
    // Sizes the rectangle to the sprite.
    void SetNativeSize();

    void AppendDraw(const UiDrawContext& ctx, UiDrawList& list) override;
    LayoutSizes GetLayoutSizes(int axis) override;

    static void Describe(TypeBuilder<Image>& t);

private:
    UiMaterial material_;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr std::array names{"Simple", "Tiled", "Filled"};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};
}  // namespace engine
