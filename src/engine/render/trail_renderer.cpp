/*
 * Records where the object has been and draws those places as a ribbon whose width and colour
 * follow age. LateUpdate calls Sample, which expires old points and appends new ones to a ring
 * described by start_ and count_, index 0 being the oldest. Draw and WorldBounds read that ring
 * without changing it.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/time/time.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(TrailRenderer, engine::render::Renderer)

int TrailRenderer::Capacity() const { return std::clamp(maxPoints, 2, 4096); }

void TrailRenderer::Awake() {
    Renderer::Awake();
    ring_.assign(static_cast<size_t>(Capacity()), Point{});
    // The extra point is the live head that Draw may add after a full ring.
    vertices_.reserve(static_cast<size_t>(Capacity() + 1) * 2);
    indices_.reserve(static_cast<size_t>(Capacity()) * 6);
}

void TrailRenderer::LateUpdate() { Sample(); }

void TrailRenderer::Clear() {
    start_ = 0;
    count_ = 0;
}

void TrailRenderer::Sample() {
    if (ring_.size() != static_cast<size_t>(Capacity())) {  // capacity changed at run time
        ring_.assign(static_cast<size_t>(Capacity()), Point{});
        Clear();
    }
    double now = Time::time();
    // Points are stored in order of birth, so this stops at the first one still young enough. It
    // comes before the emitting check so that a stopped trail goes on shrinking.
    while (count_ > 0 && now - At(0).birth > time) {
        start_ = (start_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }
    if (!emitting || !gameObject()) return;
    Vec2 pos = transform().Position().xy();
    // The 1e-4 floor keeps a resting object from filling the ring with coincident points when
    // minVertexDistance is 0.
    if (count_ > 0 && Vec2::Distance(At(count_ - 1).position, pos) < std::max(minVertexDistance, 1e-4f)) return;
    if (count_ == static_cast<int>(ring_.size())) {  // full: forget the oldest
        start_ = (start_ + 1) % static_cast<int>(ring_.size());
        --count_;
    }
    // With 4 slots, start_ 3 and count_ 2, the new point goes to slot (3 + 2) % 4 = 1.
    ring_[(start_ + count_) % ring_.size()] = {pos, now};
    ++count_;
}

void TrailRenderer::Draw(Painter& painter) {
    // Oldest to newest, then the object itself while emitting.
    int n = count_;
    Vec2 head = gameObject() ? transform().Position().xy() : Vec2{};
    bool withHead = emitting && (n == 0 || Vec2::Distance(At(n - 1).position, head) > 1e-4f);
    int total = n + (withHead ? 1 : 0);
    // The test on time also guards the division in ageAt.
    if (total < 2 || time <= 0) return;
    double now = Time::time();
    auto pointAt = [&](int i) { return i < n ? At(i).position : head; };
    auto ageAt = [&](int i) { return i < n ? Clamp01(static_cast<float>((now - At(i).birth) / time)) : 0.0f; };

    vertices_.clear();
    indices_.clear();
    const Affine2D& m = painter.WorldToScreen();
    for (int i = 0; i < total; ++i) {
        // Direction runs from the previous to the next point, which evens out corners; an end
        // point stands in for its own missing neighbour.
        Vec2 a = pointAt(std::max(0, i - 1)), b = pointAt(std::min(total - 1, i + 1));
        Vec2 d = (b - a).Normalized();
        Vec2 normal{-d.y, d.x};
        float u = ageAt(i);
        float half = Lerp(startWidth, endWidth, u) * 0.5f;
        Color c = colorGradient.Evaluate(u);
        Vec2 p = pointAt(i);
        vertices_.push_back({m.Apply(p + normal * half), c, {}});
        vertices_.push_back({m.Apply(p - normal * half), c, {}});
        if (i > 0) {
            int k = (i - 1) * 2;
            // For i = 1 the triangles are 0, 1, 3 and 3, 2, 0, sharing the diagonal.
            const int quad[6] = {k, k + 1, k + 3, k + 3, k + 2, k};
            indices_.insert(indices_.end(), quad, quad + 6);
        }
    }
    painter.DrawTriangles(vertices_, indices_);
}

bool TrailRenderer::WorldBounds(Rect& out) const {
    if (count_ == 0) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Drawn widths lie between these two because age is clamped to 0..1, so the larger half is
    // enough padding around a point.
    float r = std::max(startWidth, endWidth) * 0.5f;
    for (int i = 0; i < count_; ++i) {
        Vec2 p = At(i).position;
        x0 = std::min(x0, p.x - r), x1 = std::max(x1, p.x + r);
        y0 = std::min(y0, p.y - r), y1 = std::max(y1, p.y + r);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace engine::render
