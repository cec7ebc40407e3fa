#pragma once
// Collider geometry: a collider describes its shapes in its own object's space
// (offset, size, radius, points); ShapeSink maps them into the space of the
// body they hang on (through every position, rotation and scale between the
// two) and checks them, so that Box2D only ever sees valid shapes. Shapes that
// collapse (zero size, all points in a line) are dropped and counted.
#include <array>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/math.h"

namespace engine {
class Transform;
}

namespace engine::physics {

// A 2D affine map: p' = col0 * p.x + col1 * p.y + origin.
struct Frame2D {
    Vec2 col0{1, 0}, col1{0, 1}, origin{};

    Vec2 Apply(Vec2 p) const { return col0 * p.x + col1 * p.y + origin; }
    Vec2 ApplyVector(Vec2 v) const { return col0 * v.x + col1 * v.y; }
    float ScaleX() const { return col0.Length(); }
    float ScaleY() const { return col1.Length(); }
    float Determinant() const { return col0.x * col1.y - col0.y * col1.x; }
    bool NearlyEquals(const Frame2D& o, float eps = 1e-5f) const;
};

// The rigid part (position and z rotation) of a transform's world pose.
struct RigidPose {
    Vec2 position;
    float angle = 0;  // radians
};
RigidPose RigidPoseOf(const Transform& t);
// Maps points of `shapeOwner`'s local space into the body space of a body
// whose pose is `body` (the rigid pose of the body's object).
Frame2D ShapeFrame(const Transform& shapeOwner, const RigidPose& body);

// One shape ready for Box2D, in body space.
struct BuiltShape {
    enum class Kind { Circle, Polygon, Chain };
    Kind kind = Kind::Circle;
    b2Vec2 center{0, 0};  // circle
    float radius = 0;     // circle radius, or the rounding of a polygon
    b2Vec2 points[b2_maxPolygonVertices];  // polygon, counter-clockwise, convex
    int count = 0;
    std::vector<b2Vec2> chain;  // open chain; one-sided towards its right
    b2Vec2 prev{0, 0}, next{0, 0};  // chain ghost vertices

    b2Shape::Type BoxType() const {
        return kind == Kind::Circle ? b2Shape::e_circle : kind == Kind::Polygon ? b2Shape::e_polygon : b2Shape::e_chain;
    }
};

class ShapeSink {
public:
    ShapeSink(const Frame2D& frame, std::vector<BuiltShape>& out) : frame_(frame), out_(out) {}

    void AddCircle(Vec2 center, float radius);
    void AddBox(Vec2 center, Vec2 size);
    // A stadium of `size` whose round ends lie along y (vertical) or x.
    void AddCapsule(Vec2 center, Vec2 size, bool vertical);
    // A closed outline, convex or not (split into convex pieces as needed).
    void AddPolygon(const std::vector<Vec2>& points, Vec2 offset);
    // An open line through the points, solid from both sides.
    void AddEdgeChain(const std::vector<Vec2>& points, Vec2 offset);

    int rejected() const { return rejected_; }

private:
    void AddConvex(const b2Vec2* pts, int n, float radius);
    void AddOutline(std::vector<b2Vec2> pts);  // body space, any winding
    Frame2D frame_;
    std::vector<BuiltShape>& out_;
    int rejected_ = 0;
};

// Geometry helpers (also used by the tests).
// Convex hull, counter-clockwise, with near-duplicate points welded.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> points);
// Splits a simple polygon (counter-clockwise) into triangles.
std::vector<std::array<b2Vec2, 3>> Triangulate(const std::vector<b2Vec2>& outline);

}  // namespace engine::physics
