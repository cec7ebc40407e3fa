/*
 * Keeps the list of enabled renderers and a parallel array of their cached world boxes, along with
 * the creation numbers and the count of active sorting groups. A renderer's slot number indexes
 * both arrays, so they have to grow and shrink together. Enabling appends to both; disabling or
 * destroying fills the gap with the last entry, which is why the order of the list means nothing.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/camera.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(Renderer, engine::Component)
SPROUT_REGISTER_COMPONENT(SortingGroup, engine::Component)

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> list;
    return list;
}
// Parallel to Registry(): moved and popped with it. Never destroyed, as
// renderers held by statics may unregister at exit after it would be.
std::vector<Renderer::CachedBounds>& Bounds() {
    static auto* list = new std::vector<Renderer::CachedBounds>;
    return *list;
}
std::uint64_t g_nextSequence = 1;
int g_activeGroups = 0;
}  // namespace

std::span<Renderer* const> Renderer::Registered() { return Registry(); }
std::span<Renderer::CachedBounds> Renderer::RegisteredBounds() { return Bounds(); }

void Renderer::WatchBoundsFields(const void* first, const void* pastLast) {
    const auto* a = static_cast<const unsigned char*>(first);
    const auto* b = static_cast<const unsigned char*>(pastLast);
    // Pointers in reverse order are refused like an overlong range, because the saved copy of
    // these bytes has room for kMaxWatchedBytes only.
    if (b < a || static_cast<size_t>(b - a) > kMaxWatchedBytes) {
        log::Error("renderer bounds: " + std::to_string(b - a) + " watched bytes is too many; asked every frame");
        caching_ = BoundsCaching::EveryFrame;
        return;
    }
    // OnEnable copies these into the cache entry, so a call made while enabled takes effect at the
    // next enable.
    watched_ = a;
    watchedBytes_ = static_cast<std::uint8_t>(b - a);
}

void Renderer::MarkBoundsChanged() {
    if (registryIndex_ != static_cast<size_t>(-1)) Bounds()[registryIndex_].flags |= kBoundsStale;
}

void Renderer::Awake() {
    if (!sequence_) sequence_ = g_nextSequence++;
}

void Renderer::OnEnable() {
    if (!sequence_) sequence_ = g_nextSequence++;
    if (registryIndex_ != static_cast<size_t>(-1)) return;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
    // The box and version are still defaults here, so the entry starts stale to have WorldBounds
    // asked first.
    CachedBounds b;
    b.transformSlot = transform().VersionSlot();
    b.flags = kBoundsStale | (caching_ == BoundsCaching::EveryFrame ? kBoundsEveryFrame : 0);
    b.watched = watched_;
    b.watchedBytes = watchedBytes_;
    Bounds().push_back(b);
}

void Renderer::OnDisable() { Unregister(); }

Renderer::~Renderer() { Unregister(); }

void Renderer::Unregister() {
    if (registryIndex_ == static_cast<size_t>(-1)) return;
    auto& reg = Registry();
    auto& bounds = Bounds();
    // With A, B, C registered and B leaving slot 1, C moves to slot 1, its index becomes 1 and
    // both arrays shrink to two. When the leaving renderer is itself the last, the moves are
    // self-assignments, and its index must be cleared after them or it would still look
    // registered.
    Renderer* last = reg.back();
    reg[registryIndex_] = last;
    bounds[registryIndex_] = bounds.back();
    last->registryIndex_ = registryIndex_;
    reg.pop_back();
    bounds.pop_back();
    registryIndex_ = static_cast<size_t>(-1);
}

bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    Camera* cam = Camera::Main();
    Rect b;
    return cam && WorldBounds(b) && cam->Sees(b);
}

void SortingGroup::Awake() {
    if (!sequence_) sequence_ = g_nextSequence++;
}

// counted_ lets each group count once, so the destructor may call OnDisable again after a normal
// disable.
void SortingGroup::OnEnable() {
    if (!counted_) ++g_activeGroups;
    counted_ = true;
}

void SortingGroup::OnDisable() {
    if (counted_) --g_activeGroups;
    counted_ = false;
}

SortingGroup::~SortingGroup() { OnDisable(); }

int SortingGroup::ActiveCount() { return g_activeGroups; }

const SortingGroup* SortingGroup::Find(const GameObject* go) {
    for (; go; go = go->parent())
        if (auto* g = go->GetComponent<SortingGroup>(); g && g->IsActiveAndEnabled()) return g;
    return nullptr;
}

Rect BoundsOf(const Vec2* p, int count) {
    if (count <= 0) return {};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::render
