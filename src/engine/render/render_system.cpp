#include "engine/render/render_system.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/time/time.h"

namespace engine::render {

RenderSystem* RenderSystem::current_ = nullptr;

RenderSystem::RenderSystem(const BackendSettings& settings) : previous_(current_) {
    backend_ = CreateBackend(settings);
    if (backend_) {
        painter_ = std::make_unique<Painter>(*backend_);
        Camera::SetTargetSize(backend_->Width(), backend_->Height());
    } else {
        log::Error("rendering is off: no backend could be made");
    }
    items_.reserve(1024);
    current_ = this;
}

RenderSystem::~RenderSystem() {
    if (current_ == this) current_ = previous_;
}

Vec2 RenderSystem::ScreenSize() const {
    return backend_ ? Vec2{static_cast<float>(backend_->Width()), static_cast<float>(backend_->Height())}
                    : Camera::TargetSize();
}

void RenderSystem::RequestScreenshot(std::uint64_t frame, std::string path) {
    screenshots_.push_back({frame, std::move(path)});
    std::stable_sort(screenshots_.begin(), screenshots_.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.frame < b.frame; });
}

void RenderSystem::AddScreenLayer(ScreenLayer* layer, int order) {
    // The interface re-attaches every frame: nothing to do when it already is
    // in the place a new add would give it (last of its order).
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].layer == layer) {
            if (layers_[i].order == order && (i + 1 == layers_.size() || layers_[i + 1].order != order)) return;
            break;
        }
    RemoveScreenLayer(layer);
    layers_.push_back({layer, order});
    std::stable_sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
}

void RenderSystem::RemoveScreenLayer(ScreenLayer* layer) {
    std::erase_if(layers_, [layer](const Layer& l) { return l.layer == layer; });
}

bool RenderSystem::Overlaps(const Rect& view, const Rect& bounds) {
    return bounds.x <= view.x + view.width && bounds.x + bounds.width >= view.x && bounds.y <= view.y + view.height &&
           bounds.y + bounds.height >= view.y;
}

RenderSystem::DrawItem RenderSystem::MakeItem(Renderer* r) {
    auto order16 = [](int order) { return static_cast<std::uint64_t>(std::clamp(order, -32768, 32767) + 32768); };
    auto depthKey = [](float z) {
        // Order-preserving bits of z, flipped so that farther (larger z) sorts first.
        std::uint32_t u;
        std::memcpy(&u, &z, sizeof u);
        u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
        return static_cast<std::uint64_t>(~u);
    };
    DrawItem item;
    item.renderer = r;
    item.sequence = r->CreationSequence();
    std::uint64_t layer = static_cast<std::uint64_t>(r->sortingLayer.Rank()) & 0xFF;
    std::uint64_t order = order16(r->sortingOrder);
    float z = r->transform().Position().z;
    if (SortingGroup::ActiveCount() > 0) {
        if (const SortingGroup* g = SortingGroup::Find(r->gameObject())) {
            item.subKey = (g->CreationSequence() & 0xFFFFFF) << 40 | layer << 32 | order << 16 | 1;
            layer = static_cast<std::uint64_t>(g->sortingLayer.Rank()) & 0xFF;
            order = order16(g->sortingOrder);
            z = g->transform().Position().z;
        }
    }
    item.key = layer << 56 | order << 40 | depthKey(z) << 8;
    return item;
}

size_t RenderSystem::CollectVisible() {
    items_.clear();
    culled_ = 0;
    Camera* cam = Camera::Main();
    if (!cam) return 0;
    // Culled before sorting: only what overlaps the box of the (possibly
    // turned) view is keyed and sorted. The boxes are cached beside the
    // registry and taken again only when they may have changed, so a renderer
    // that did not move costs a look at two packed arrays (and, for sprites,
    // a compare of the few fields its box depends on).
    const Rect view = cam->ViewBounds();
    const std::span<Renderer* const> all = Renderer::Registered();
    const std::span<Renderer::CachedBounds> boxes = Renderer::RegisteredBounds();
    const unsigned* versions = Transform::PackedVersions();
    const size_t n = all.size();
    // A sprite changed in place leaves every cached sprite box in doubt.
    const std::uint64_t spriteRevision = Sprites::Revision();
    const std::uint8_t forced = spriteRevision != spriteRevision_ ? Renderer::kBoundsStale : 0;
    spriteRevision_ = spriteRevision;
    size_t culled = 0;
    for (size_t i = 0; i < n; ++i) {
        // Bound by memory: fetch the watched fields of the renderers a few
        // steps ahead (the packed arrays stream in by themselves).
        if (i + 8 < n && boxes[i + 8].watchedBytes) {
            __builtin_prefetch(boxes[i + 8].watched);
            __builtin_prefetch(boxes[i + 8].watched + boxes[i + 8].watchedBytes - 1);
        }
        Renderer::CachedBounds& c = boxes[i];
        std::uint8_t flags = c.flags | forced;
        // Fields a type watches are compared with their bytes when the box was
        // taken: equal bytes are equal values, so the box still holds.
        if (c.watchedBytes && std::memcmp(c.watched, c.seen, c.watchedBytes) != 0) flags |= Renderer::kBoundsStale;
        const unsigned version = versions[c.transformSlot];
        if ((flags & (Renderer::kBoundsEveryFrame | Renderer::kBoundsStale)) || version != c.version) {
            flags &= static_cast<std::uint8_t>(~(Renderer::kBoundsStale | Renderer::kBoundsNone));
            if (!all[i]->WorldBounds(c.box)) flags |= Renderer::kBoundsNone;
            if (c.watchedBytes) std::memcpy(c.seen, c.watched, c.watchedBytes);
            c.version = version;
        }
        c.flags = flags;
        if ((flags & Renderer::kBoundsNone) || !Overlaps(view, c.box)) {
            ++culled;
            continue;
        }
        items_.push_back(MakeItem(all[i]));
    }
    culled_ = culled;
    std::sort(items_.begin(), items_.end(), [](const DrawItem& x, const DrawItem& y) {
        if (x.key != y.key) return x.key < y.key;
        if (x.subKey != y.subKey) return x.subKey < y.subKey;
        return x.sequence < y.sequence;
    });
    return items_.size();
}

void RenderSystem::DrawFrame() {
    RenderBackend& b = *backend_;
    Camera* cam = Camera::Main();
    b.Begin(cam ? cam->backgroundColor : Color::Black());
    Camera::SetTargetSize(b.Width(), b.Height());
    CollectVisible();
    if (cam) {
        painter_->SetWorldToScreen(cam->WorldToScreenMatrix());
        for (const DrawItem& item : items_) item.renderer->Draw(*painter_);
    }
    painter_->ClearClips();
    painter_->SetWorldToScreen({});
    for (const Layer& l : layers_) {
        l.layer->DrawScreen(*painter_);
        painter_->ClearClips();
    }
    b.End();
    ++framesDrawn_;
}

void RenderSystem::AfterLateUpdate() {
    if (!backend_) {
        screenshots_.clear();
        return;
    }
    std::uint64_t frame = Time::frameCount();
    bool due = !screenshots_.empty() && screenshots_.front().frame <= frame;
    if (!IsWindowed() && !due && !renderRequested_) return;
    renderRequested_ = false;
    DrawFrame();
    while (!screenshots_.empty() && screenshots_.front().frame <= frame) {
        SaveScreenshot(screenshots_.front().path);
        screenshots_.erase(screenshots_.begin());
    }
}

bool RenderSystem::RenderNow() {
    if (!backend_) return false;
    DrawFrame();
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!backend_) return false;
    std::string error;
    if (!backend_->SavePng(path, &error)) {
        log::Error("screenshot " + path + " not written: " + error);
        return false;
    }
    log::Info("screenshot written: " + path);
    return true;
}

RenderSystem::Pixel RenderSystem::ReadPixel(int x, int y) {
    Pixel p;
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    if (backend_ && backend_->ReadPixel(x, y, rgba)) p = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return p;
}

}  // namespace engine::render
