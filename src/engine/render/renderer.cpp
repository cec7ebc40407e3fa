#include "engine/render/renderer.h"

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(Renderer, engine::Component)
SPROUT_REGISTER_COMPONENT(SortingGroup, engine::Component)

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> list;
    return list;
}
std::uint64_t g_nextSequence = 1;
int g_activeGroups = 0;
}  // namespace

std::span<Renderer* const> Renderer::Registered() { return Registry(); }

void Renderer::Awake() {
    if (!sequence_) sequence_ = g_nextSequence++;
}

void Renderer::OnEnable() {
    if (!sequence_) sequence_ = g_nextSequence++;
    if (registryIndex_ != static_cast<size_t>(-1)) return;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

void Renderer::OnDisable() { Unregister(); }

Renderer::~Renderer() { Unregister(); }

void Renderer::Unregister() {
    if (registryIndex_ == static_cast<size_t>(-1)) return;
    auto& reg = Registry();
    Renderer* last = reg.back();
    reg[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    reg.pop_back();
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
