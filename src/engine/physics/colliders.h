#pragma once
// The shape components. Sizes are in the object's own units (its scale and
// its parents' apply). Settings in data, besides the Collider ones:
//   CircleCollider2D  "radius" (default 0.5)
//   BoxCollider2D     "size" ([w, h], default [1, 1])
//   CapsuleCollider2D "size" ([w, h], default [0.5, 1]), "direction" ("Vertical" | "Horizontal")
//   PolygonCollider2D "points" ([[x, y], ...], one outline, convex or not; default a unit square)
//   EdgeCollider2D    "points" ([[x, y], ...], an open line, solid from both sides)
//   TilemapCollider2D "boxes" ([[x, y, w, h], ...], lower-left corner and size; offset applies)
#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {
enum class CapsuleDirection2D { Vertical, Horizontal };
}  // namespace engine::physics

namespace engine {
template <>
struct EnumNames<physics::CapsuleDirection2D> {
    static constexpr std::array names{"Vertical", "Horizontal"};
};
}  // namespace engine

namespace engine::physics {

class CircleCollider2D final : public Collider {
    SPROUT_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    static void Describe(TypeBuilder<CircleCollider2D>& t) { t.Field("radius", &CircleCollider2D::radius_); }

protected:
    void BuildShapes(ShapeSink& sink) const override { sink.AddCircle(offset(), radius_); }

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider {
    SPROUT_COMPONENT(BoxCollider2D)
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    static void Describe(TypeBuilder<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size_); }

protected:
    void BuildShapes(ShapeSink& sink) const override { sink.AddBox(offset(), size_); }

private:
    Vec2 size_{1, 1};
};

class CapsuleCollider2D final : public Collider {
    SPROUT_COMPONENT(CapsuleCollider2D)
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);
    static void Describe(TypeBuilder<CapsuleCollider2D>& t) {
        t.Field("size", &CapsuleCollider2D::size_).Field("direction", &CapsuleCollider2D::direction_);
    }

protected:
    void BuildShapes(ShapeSink& sink) const override {
        sink.AddCapsule(offset(), size_, direction_ == CapsuleDirection2D::Vertical);
    }

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

class PolygonCollider2D final : public Collider {
    SPROUT_COMPONENT(PolygonCollider2D)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    static void Describe(TypeBuilder<PolygonCollider2D>& t) { t.Field("points", &PolygonCollider2D::points_); }

protected:
    void BuildShapes(ShapeSink& sink) const override { sink.AddPolygon(points_, offset()); }

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class EdgeCollider2D final : public Collider {
    SPROUT_COMPONENT(EdgeCollider2D)
public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    static void Describe(TypeBuilder<EdgeCollider2D>& t) { t.Field("points", &EdgeCollider2D::points_); }

protected:
    void BuildShapes(ShapeSink& sink) const override { sink.AddEdgeChain(points_, offset()); }

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

// Many boxes as one collider: the walls of a tile layer. One object holds
// them all, which keeps the per-step checks to one object however many tiles
// there are; contacts are per collider (entering the first tile, leaving the
// last).
class TilemapCollider2D final : public Collider {
    SPROUT_COMPONENT(TilemapCollider2D)
public:
    const std::vector<Rect>& boxes() const { return boxes_; }
    void SetBoxes(std::vector<Rect> boxes);
    static void Describe(TypeBuilder<TilemapCollider2D>& t) { t.Field("boxes", &TilemapCollider2D::boxes_); }

protected:
    void BuildShapes(ShapeSink& sink) const override {
        for (const Rect& r : boxes_) sink.AddBox(offset() + r.Center(), {r.width, r.height});
    }

private:
    std::vector<Rect> boxes_;
};

}  // namespace engine::physics
