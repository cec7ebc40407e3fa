#pragma once
// RenderSystem: draws the world through the main camera, then the screen
// layers (the interface), once per frame after LateUpdate.
//
// In a window every frame is drawn and presented. Offscreen (--headless) a
// frame is drawn only when something asks for it: a screenshot requested for
// that frame, RequestRender() or RenderNow(); so replays run at the speed of
// the simulation alone.
//
// Renderers register themselves while enabled; each frame the system keeps
// those whose WorldBounds overlap the main camera's view box (the bounding box
// of the turned view when the camera is rotated; boxes are cached beside the
// registry until they may have changed) and sorts only those by key
// (layer, order, depth, creation) into a list it keeps, without allocating once
// warm. Culling decides only what is drawn: every renderer still updates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/painter.h"
#include "engine/runtime/runtime.h"

namespace engine::render {

class Renderer;

// Something drawn in screen space after the world (the interface layer).
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual void DrawScreen(Painter& painter) = 0;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(const BackendSettings& settings = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The latest created that still exists.
    static RenderSystem* Current() { return current_; }

    bool Ok() const { return backend_ != nullptr; }
    bool IsWindowed() const { return backend_ && backend_->kind() == RenderBackend::Kind::Window; }
    RenderBackend* backend() { return backend_.get(); }
    Vec2 ScreenSize() const;

    void AfterLateUpdate() override;

    // A PNG of frame `frame` (Time::frameCount() during that frame; the first
    // frame is 1). A frame already past is taken at the next frame drawn.
    void RequestScreenshot(std::uint64_t frame, std::string path);
    size_t PendingScreenshots() const { return screenshots_.size(); }
    // Draw at the end of this frame even offscreen.
    void RequestRender() { renderRequested_ = true; }
    // Draws the current state now (tests, tools). False without a backend.
    bool RenderNow();
    // Writes what was drawn last.
    bool SaveScreenshot(const std::string& path);
    // A pixel of what was drawn last, 0..255 per channel.
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    Pixel ReadPixel(int x, int y);

    // Interface layers, drawn after the world in ascending `order`; not owned.
    void AddScreenLayer(ScreenLayer* layer, int order = 0);
    void RemoveScreenLayer(ScreenLayer* layer);

    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    // Of the last frame drawn: renderers drawn, and registered ones left out as off screen.
    size_t RenderersDrawn() const { return items_.size(); }
    size_t RenderersCulled() const { return culled_; }
    // What a frame draws: the renderers the main camera's view box touches,
    // keyed and sorted (done by every frame drawn; apart for benchmarks). The count.
    size_t CollectVisible();
    // True when a world box touches the view box (edges included).
    static bool Overlaps(const Rect& view, const Rect& bounds);

private:
    struct DrawItem {
        std::uint64_t key = 0, subKey = 0, sequence = 0;
        Renderer* renderer = nullptr;
    };
    struct Screenshot {
        std::uint64_t frame;
        std::string path;
    };
    struct Layer {
        ScreenLayer* layer;
        int order;
    };
    static DrawItem MakeItem(Renderer* r);
    void DrawFrame();

    static RenderSystem* current_;
    RenderSystem* previous_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Painter> painter_;
    std::vector<DrawItem> items_;
    std::vector<Screenshot> screenshots_;
    std::vector<Layer> layers_;
    bool renderRequested_ = false;
    std::uint64_t framesDrawn_ = 0;
    size_t culled_ = 0;
    std::uint64_t spriteRevision_ = 0;
};

}  // namespace engine::render
