#pragma once
// Painter: what renderers and the interface layer draw with during a frame.
// Screen coordinates are target pixels from the top-left corner, y down.
// World renderers map their local geometry with WorldToScreen() composed with
// their transform; the interface draws straight in screen pixels after the
// world (see docs/rendering.md).
#include <SDL.h>

#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/affine2d.h"
#include "engine/render/text_layout.h"

namespace engine::render {

class RenderBackend;
struct Sprite;
class Image;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct SpriteDrawOptions {
    Color color = Color::White();  // tint (multiplies); channels above 1 are clamped
    bool flipX = false, flipY = false;  // mirror inside the quad
    bool silhouette = false;            // draw white with the sprite's alpha (flash); the tint's alpha still applies
    // Repetitions of the sprite across the quad (tiled drawing) and a texture
    // offset in sprite sizes (scrolling); both wrap inside the sprite's rectangle.
    Vec2 tiles{1, 1};
    Vec2 uvOffset{0, 0};
    // Partial drawing for meters: Horizontal origin 0 = left, 1 = right;
    // Vertical 0 = bottom, 1 = top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

struct PainterVertex {
    Vec2 position;  // screen pixels
    Color color = Color::White();
    Vec2 uv;        // 0..1 over the whole image
};

class Painter {
public:
    explicit Painter(RenderBackend& backend);

    RenderBackend& backend() { return backend_; }
    float Width() const;
    float Height() const;

    // World pass: world units to screen pixels for the camera being drawn.
    const Affine2D& WorldToScreen() const { return worldToScreen_; }
    void SetWorldToScreen(const Affine2D& m) { worldToScreen_ = m; }

    // Clip rectangles nest: each push intersects with the current one.
    void PushClip(const Rect& screenRect);
    void PopClip();
    void ClearClips();

    // The sprite over the unit square mapped to the screen by `unitToScreen`:
    // (0, 0) is the sprite's bottom-left, (1, 1) its top-right.
    void DrawSprite(const Sprite& sprite, const Affine2D& unitToScreen, const SpriteDrawOptions& options = {});
    // The sprite stretched over a screen rectangle.
    void DrawSprite(const Sprite& sprite, const Rect& screenRect, const SpriteDrawOptions& options = {});
    // 9-slice: the sprite's borders (pixels, times `borderScale`) keep their size,
    // the middle stretches. Without borders it is a plain stretch.
    void DrawSliced(const Sprite& sprite, const Rect& screenRect, const SpriteDrawOptions& options = {},
                    float borderScale = 1);

    void FillRect(const Rect& screenRect, Color color);
    void FillQuad(const Vec2 (&corners)[4], Color color);
    // Triangles in screen pixels, coloured per vertex, optionally textured by an image.
    void DrawTriangles(std::span<const PainterVertex> vertices, std::span<const int> indices,
                       const Image* image = nullptr, bool silhouette = false);

    // Text laid out by TextLayout. `layoutToScreen` maps layout pixels (top-left
    // origin, y down) to the screen; runs give per-character colours (the
    // run colour multiplies `color`); transparent letters are skipped.
    void DrawText(const TextLayout& layout, const Affine2D& layoutToScreen, Color color,
                  std::span<const TextRun> runs = {});
    void DrawText(const TextLayout& layout, Vec2 topLeft, Color color, std::span<const TextRun> runs = {});

private:
    void EmitPiece(const Sprite& sprite, const Affine2D& unitToScreen, const SpriteDrawOptions& o, float s0, float s1,
                   float t0, float t1, float fs0, float fs1, float ft0, float ft1);
    void DrawRadial(const Sprite& sprite, const Affine2D& unitToScreen, const SpriteDrawOptions& o);
    void ApplyClip();

    RenderBackend& backend_;
    Affine2D worldToScreen_;
    std::vector<Rect> clips_;
    std::vector<PainterVertex> scratchVertices_;
    std::vector<int> scratchIndices_;
    std::vector<Vec2> radialPoints_;
    std::vector<SDL_Vertex> sdlVertices_;
};

}  // namespace engine::render
