/*
 * Connects the interface and the renderer in both directions: layout gets letter and sprite sizes
 * from the renderer's fonts and sprites, and the renderer gets a layer that draws the interface's
 * list. On each draw the layer asks the UiSystem for a new list, picks a matrix for each item
 * (world to screen, or screen to target) and sends it on as triangles or text. The measurer and
 * the layer are function-local statics, so the pointers handed out stay valid while the program
 * runs.
 */
#include "engine/ui/ui_render_bridge.h"

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

constexpr int kLayerOrder = 100;

int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

class RendererFonts final : public TextMeasurer, public SpriteSizes {
public:
    float Advance(char32_t c, const FontRequest& f) override {
        render::Font* font = render::Fonts::Get(f.font, PixelSize(f.size));
        const render::Font::Glyph& g = font->GetGlyph(c, f.bold);
        // Just the character without a glyph takes the approximate width; its neighbours keep
        // their real ones.
        if (g.face == render::Font::None && c != U'\n') return fallback_.Advance(c, f);
        // Glyphs are measured at whole pixel sizes; scale to the size asked for.
        return g.advance * f.size / static_cast<float>(font->PixelSize());
    }
    float LineHeight(const FontRequest& f) override {
        render::Font* font = render::Fonts::Get(f.font, PixelSize(f.size));
        if (!font->Usable()) return fallback_.LineHeight(f);
        return font->LineHeight() * f.size / static_cast<float>(font->PixelSize());
    }
    bool SpriteSize(std::string_view name, Vec2& size) override {
        const render::Sprite* s = render::Sprites::Find(name);
        // An unknown sprite leaves size untouched, so callers must look at the result first.
        if (!s) return false;
        size = {s->rect.width, s->rect.height};
        return true;
    }

private:
    ApproximateTextMeasurer fallback_;
};

RendererFonts& Fonts() {
    static RendererFonts fonts;
    return fonts;
}

class UiScreenLayer final : public render::ScreenLayer {
public:
    void DrawScreen(render::Painter& painter) override {
        // Find, not Get: drawing must not create an interface where none is in use.
        UiSystem* ui = UiSystem::Find();
        if (!ui) return;
        const UiDrawList& list = ui->BuildDrawList();
        const render::Camera* camera = render::Camera::Main();
        const render::Affine2D worldToScreen = camera ? camera->WorldToScreenMatrix() : render::Affine2D{};
        // The target may differ from the size the interface laid out for.
        const Vec2 target{painter.Width(), painter.Height()};
        // Each axis scales on its own: a layout for 1920 by 1080 on a 960 by 540 target is drawn
        // at 0.5. A screen size of 0 falls back to 1 instead of dividing by zero.
        const render::Affine2D screenToTarget = render::Affine2D::Scale(
            list.screenSize.x > 0 ? target.x / list.screenSize.x : 1, list.screenSize.y > 0 ? target.y / list.screenSize.y : 1);
        for (const UiDrawItem& item : list.items) {
            const bool world = item.canvas < list.canvases.size() && list.canvases[item.canvas].worldSpace;
            // Without a main camera there is no place for world items, so the default matrix
            // chosen above isn't used for them.
            if (world && !camera) continue;
            const render::Affine2D& m = world ? worldToScreen : screenToTarget;
            if (item.clipped) {
                Vec2 a = m.Apply({item.clip.x, item.clip.y});
                Vec2 b = m.Apply({item.clip.x + item.clip.width, item.clip.y + item.clip.height});
                // The matrix may mirror an axis, which swaps the corners, so they are sorted to
                // give a positive size.
                painter.PushClip({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
            }
            if (item.kind == UiDrawKind::Triangles) DrawTriangles(painter, list, item, m);
            else DrawText(painter, list, item, m);
            if (item.clipped) painter.PopClip();
        }
    }

private:
    void DrawTriangles(render::Painter& painter, const UiDrawList& list, const UiDrawItem& item,
                       const render::Affine2D& m) {
        // An item without a sprite goes to the painter with a null image and keeps its coordinates
        // as they are.
        const render::Sprite* sprite = item.sprite.empty() ? nullptr : render::Sprites::Get(item.sprite);
        const render::Image* image = sprite ? sprite->image : nullptr;
        // Sprite coordinates to the image's: the sprite is a rectangle of it.
        float u0 = 0, v0 = 0, us = 1, vs = 1;
        if (image && image->Width() > 0 && image->Height() > 0) {
            // A sprite at x 64 and 32 wide in an image 256 wide gives u0 = 0.25 and us = 0.125, so
            // a vertex at u 0.5 reads the image at 0.3125.
            u0 = sprite->rect.x / static_cast<float>(image->Width());
            v0 = sprite->rect.y / static_cast<float>(image->Height());
            us = sprite->rect.width / static_cast<float>(image->Width());
            vs = sprite->rect.height / static_cast<float>(image->Height());
        }
        vertices_.clear();
        indices_.clear();
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            const UiVertex& v = list.vertices[item.firstVertex + i];
            vertices_.push_back({m.Apply(v.position), item.color, {u0 + v.uv.x * us, v0 + v.uv.y * vs}});
            // The list stores triangle corners one after another without indices, so the running
            // number serves as the index.
            indices_.push_back(static_cast<int>(i));
        }
        painter.DrawTriangles(vertices_, indices_, image);
    }

    void DrawText(render::Painter& painter, const UiDrawList& list, const UiDrawItem& item, const render::Affine2D& m) {
        for (std::uint32_t r = 0; r < item.runCount; ++r) {
            const UiTextRunDraw& run = list.runs[item.firstRun + r];
            // Raster at the size the run has on the target, so letters stay sharp.
            const Vec2 right = m.ApplyVector(run.right), down = m.ApplyVector(run.down);
            // The length of down carries the canvas and target scale: a run of size 20 with a down
            // vector 1.5 long is rastered at 30.
            const float targetSize = run.size * down.Length();
            render::Font* font = render::Fonts::Get(run.font, PixelSize(targetSize));
            // One style covers the whole run from character 0. The run's own colour goes to
            // DrawText separately.
            const render::TextRun style{0, Color::White(), run.bold};
            layout_.Build(font, run.text, {}, std::span<const render::TextRun>(&style, 1));
            // Makes up for the rounding in PixelSize: a target size of 30.4 on a font rastered at
            // 30 is stretched by about 1.013.
            const float k = targetSize / static_cast<float>(font->PixelSize());
            const Vec2 origin = m.Apply(run.position);
            // The scale is already in targetSize, so only the directions are taken from the
            // vectors; otherwise it would count twice.
            const Vec2 rx = right.Normalized() * k, dy = down.Normalized() * k;
            painter.DrawText(layout_, render::Affine2D{rx.x, rx.y, dy.x, dy.y, origin.x, origin.y}, run.color,
                             std::span<const render::TextRun>(&style, 1));
        }
    }

    std::vector<render::PainterVertex> vertices_;
    std::vector<int> indices_;
    render::TextLayout layout_;
};

UiScreenLayer& Layer() {
    static UiScreenLayer layer;
    return layer;
}

}  // namespace

// Called from UiSystem::FrameBegin before any layout, so a resized target takes effect in the same
// frame. It hands over the same layer each time, and without a working renderer it leaves the
// screen size alone.
void AttachToRenderer() {
    render::RenderSystem* rs = render::RenderSystem::Current();
    if (!rs || !rs->Ok()) return;
    rs->AddScreenLayer(&Layer(), kLayerOrder);
    UiSystem::SetScreenSize(rs->ScreenSize());
}

// SetSpriteSizes raises the measurer generation on every call, even with the same object, so this
// belongs in one-time setup and not in the frame loop.
void UseRendererFonts() {
    SetTextMeasurer(&Fonts());
    SetSpriteSizes(&Fonts());
}

}  // namespace engine::ui
