#pragma once
// TrailRenderer: a ribbon behind a moving object. While emitting it drops a
// point each time the object has moved `minVertexDistance`; points fade out
// after `time` seconds of scaled time. Width and colour run from the head
// (gradient time 0, `startWidth`) to the tail (time 1, `endWidth`).
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine::render {

class TrailRenderer : public Renderer {
    SPROUT_COMPONENT(TrailRenderer)
public:
    float time = 1;
    float startWidth = 0.25f, endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Gradient colorGradient;
    int maxPoints = 256;

    static void Describe(TypeBuilder<TrailRenderer>& t) {
        t.Field("time", &TrailRenderer::time)
            .Field("startWidth", &TrailRenderer::startWidth)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("emitting", &TrailRenderer::emitting)
            .Field("colorGradient", &TrailRenderer::colorGradient)
            .Field("maxPoints", &TrailRenderer::maxPoints)
            .Method("Clear", &TrailRenderer::Clear);
    }

    void Awake() override;
    void LateUpdate() override;

    // Removes every point (after a teleport, so no ribbon joins the two places).
    void Clear();
    int PointCount() const { return count_; }
    // Drops old points and adds one at the object when it has moved
    // (LateUpdate does this each frame).
    void Sample();

    void Draw(Painter& painter) override;
    bool WorldBounds(Rect& out) const override;

private:
    struct Point {
        Vec2 position;
        double birth = 0;
    };
    const Point& At(int i) const { return ring_[(start_ + i) % ring_.size()]; }
    int Capacity() const;
    std::vector<Point> ring_;
    int start_ = 0, count_ = 0;
    std::vector<PainterVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::render
