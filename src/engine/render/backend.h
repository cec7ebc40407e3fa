#pragma once
// Render backends: drawing through an SDL_Renderer, either into a window
// (accelerated when the machine has it, vsync as set) or offscreen with SDL's
// software renderer into a surface (headless runs, tests, screenshots). Both
// take the same triangles (SDL_RenderGeometry), so rotation, flips and tints
// look the same in each. Geometry is batched while texture and clip stay the same.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/screen_fit.h"

namespace engine::render {

class GlyphAtlas;

struct BackendSettings {
    bool offscreen = true;
    // The picture's size: the offscreen target, or what a window scales up by
    // whole multiples (it opens at the largest that fits the display).
    int width = 640, height = 360;
    bool vsync = true;               // window only
    bool accelerated = true;         // window only: ask for a GPU renderer first
    bool resizable = true;           // window only
    std::string title = "Sprout";    // window only
};

struct BackendStats {
    int drawCalls = 0;    // SDL_RenderGeometry calls
    int vertices = 0;
    int directBlits = 0;  // offscreen quads written without SDL
};

class RenderBackend : private detail::ImageListener {
public:
    enum class Kind { Window, Offscreen };
    virtual ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    Kind kind() const { return kind_; }
    bool Ok() const { return renderer_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    const BackendStats& Stats() const { return lastStats_; }

    // A frame: clear, add geometry, end (flushes; a window presents).
    void Begin(Color clear);
    void End();
    void Flush();

    // Clip rectangle in target pixels; null = the whole target.
    void SetClip(const Rect* clip);

    // Pixels for positions, 0..1 texture coordinates; a null texture draws colour only.
    void AddQuad(SDL_Texture* texture, const SDL_Vertex (&corners)[4]);
    void AddTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    // A quad of an image. On a software renderer a mirrored axis-aligned quad
    // is drawn from a mirrored copy of the texture, so it stays a plain blit.
    void AddImageQuad(const Image& image, bool silhouette, const SDL_Vertex (&corners)[4]);

    // The image on a texture of this backend (uploaded on first use or after a
    // change). `silhouette`: the same alpha with every colour white (flash);
    // `mirrorX` / `mirrorY`: the pixels flipped.
    SDL_Texture* TextureOf(const Image& image, bool silhouette = false, bool mirrorX = false, bool mirrorY = false);

    struct GlyphEntry {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (space, missing)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float width = 0, height = 0;      // pixels
        float offsetX = 0, offsetY = 0;   // from the pen position and line top
    };
    const GlyphEntry& GlyphFor(Font& font, const Font::Glyph& glyph);

    // Reading back what was drawn (after End or Flush).
    SDL_Surface* Capture();  // an ARGB8888 copy the caller frees; null on failure
    bool ReadPixel(int x, int y, std::uint8_t rgba[4]);
    // PNG through SDL2_image, written beside and renamed over `path`.
    bool SavePng(const std::string& path, std::string* error = nullptr);

protected:
    explicit RenderBackend(Kind kind);
    void Attach(SDL_Renderer* renderer);
    // Frees every texture; subclasses call it before destroying their renderer.
    void Detach();
    virtual void Present() {}
    virtual void RefreshSize() {}
    // The pixels drawn into, when this backend may write them itself.
    virtual SDL_Surface* DirectTarget() const { return nullptr; }
    int width_ = 0, height_ = 0;

private:
    void OnImageDestroyed(std::uint32_t imageId) override;
    void Bind(SDL_Texture* texture);
    bool BlitDirect(const Image& image, bool silhouette, const SDL_Vertex (&corners)[4], int topLeft);
    bool BlitAffine(const Image& image, bool silhouette, const SDL_Vertex (&corners)[4]);
    void DirectClip(int& x0, int& y0, int& x1, int& y1) const;
    static std::uint32_t* TargetRow(SDL_Surface* target, int y);
    void SyncForDirect();

    // Variants by index: silhouette * 4 + mirrorY * 2 + mirrorX.
    struct TextureEntry {
        SDL_Texture* texture[8] = {};
        std::uint32_t revision[8] = {};
    };
    Kind kind_;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::vector<TextureEntry> textures_;  // by image id
    std::unique_ptr<GlyphAtlas> atlas_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint32_t> uploadBuffer_;
    std::vector<int> columnTexels_;
    bool sdlPending_ = false;  // SDL may hold queued commands not yet drawn
    SDL_Texture* batchTexture_ = nullptr;
    bool clipOn_ = false;
    SDL_Rect clip_{};
    BackendStats stats_, lastStats_;
};

class OffscreenBackend final : public RenderBackend {
public:
    OffscreenBackend(int width, int height);
    ~OffscreenBackend() override;
    SDL_Surface* Surface() const { return surface_; }

private:
    SDL_Surface* DirectTarget() const override { return surface_; }
    SDL_Surface* surface_ = nullptr;
};

// A display mode of the window's screen.
struct WindowMode {
    int width = 0, height = 0;
    int refreshRate = 0;  // Hz; 0 = unknown
    bool operator==(const WindowMode&) const = default;
};

// Draws the picture at its logical size into a texture, then presents it in
// the window scaled by whole multiples with nearest-neighbour filtering and
// black bars (ScreenFit), so pixel art stays crisp at any window size. Width()
// and Height() are the logical size; pointer events are mapped to it.
class WindowBackend final : public RenderBackend {
public:
    explicit WindowBackend(const BackendSettings& settings);
    ~WindowBackend() override;
    SDL_Window* Window() const { return window_; }

    // Where the picture sits in the window now (in the renderer's pixels).
    ScreenFit Fit() const;
    // Mouse and finger positions of `ev` from window to logical coordinates;
    // other events are left alone.
    void MapPointerEvent(SDL_Event& ev) const;

    // Desktop full screen (the window covers its display; the picture is
    // fitted the same way).
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    // The display's modes, largest first, without repeats.
    std::vector<WindowMode> DisplayModes() const;
    // The mode last chosen, else the window's size at the display's rate.
    WindowMode CurrentMode() const;
    // Windowed: the window takes the mode's size (centred). Full screen: the
    // display's desktop; the mode is kept for when the window comes back.
    void ApplyMode(const WindowMode& mode, bool fullscreen);
    void SetVSync(bool on);

private:
    void Present() override;
    void RefreshSize() override;
    SDL_Window* window_ = nullptr;
    SDL_Texture* target_ = nullptr;  // the logical picture; null: drawn straight into the window
    int logicalW_ = 0, logicalH_ = 0;
    WindowMode chosen_{};            // zero until a mode is applied
    bool videoStarted_ = false;
};

// A window backend, or offscreen when asked or when no window can be made
// (the reason is logged). Null only when even the offscreen one fails.
std::unique_ptr<RenderBackend> CreateBackend(const BackendSettings& settings);

}  // namespace engine::render
