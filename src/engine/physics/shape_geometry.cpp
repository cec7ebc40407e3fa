/*
 * Turns collider descriptions into shapes that Box2D accepts. ShapeFrame builds the map from a
 * collider's object into its body's space, and ShapeSink applies it before the size checks, so
 * that limits hold at the size Box2D sees. Boxes, long capsules and outlines end in AddConvex,
 * concave outlines after Triangulate has cut them up; circles and edge chains are written out
 * directly. Results are appended to the caller's vector, and a shape that collapses raises
 * rejected_ instead.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/object/transform.h"

namespace engine::physics {

namespace {

// Box2D welds polygon points closer than half a linear slop and refuses
// chains whose points are closer than one; keep well clear of both.
constexpr float kMinPointSpacing = b2_linearSlop;
constexpr float kMinArea = kMinPointSpacing * kMinPointSpacing;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// Twice the signed area of triangle o, a, b: positive for a left turn, 0 in a line. (0,0), (1,0),
// (0,1) gives 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, and 0 below
// three points.
float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

// Drops points that sit on top of their predecessor (and a closing duplicate).
void WeldConsecutive(std::vector<b2Vec2>& p, bool closed) {
    std::vector<b2Vec2> out;
    out.reserve(p.size());
    // Distance is measured from the last point kept, so a run of tiny steps is thinned, not lost:
    // at 0, 0.6 and 1.2 spacings the middle point goes and the third stays.
    for (const b2Vec2& v : p)
        if (out.empty() || b2DistanceSquared(out.back(), v) > kMinPointSpacing * kMinPointSpacing) out.push_back(v);
    if (closed)
        while (out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= kMinPointSpacing * kMinPointSpacing)
            out.pop_back();
    p = std::move(out);
}

// Strict on purpose: a point in the middle of a straight edge gives 0, so that outline is
// triangulated instead.
bool IsConvexCcw(const std::vector<b2Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0) return false;
    return true;
}

}  // namespace

bool Frame2D::NearlyEquals(const Frame2D& o, float eps) const {
    auto near = [eps](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; };
    return near(col0, o.col0) && near(col1, o.col1) && near(origin, o.origin);
}

RigidPose RigidPoseOf(const Transform& t) {
    const Affine& w = t.World();
    RigidPose p;
    p.position = {w.t.x, w.t.y};
    // A zero x axis has no direction, so the angle is set to 0; atan2 could return pi for a
    // negative zero. A mirrored x axis (-1, 0) reads as a half turn, which ShapeFrame turns back,
    // leaving the mirroring in col1.
    p.angle = (w.m[0] == 0 && w.m[1] == 0) ? 0.0f : std::atan2(w.m[1], w.m[0]);
    return p;
}

// Undoes the body's position and rotation but not scale, which stays in the columns because a
// RigidPose has none. With the body at (2, 0) turned 90 degrees and the owner at (2, 3), the
// offset (0, 3) becomes the origin (3, 0).
Frame2D ShapeFrame(const Transform& shapeOwner, const RigidPose& body) {
    const Affine& w = shapeOwner.World();
    const float c = std::cos(-body.angle), s = std::sin(-body.angle);
    auto rot = [c, s](Vec2 v) { return Vec2{c * v.x - s * v.y, s * v.x + c * v.y}; };
    Frame2D f;
    f.col0 = rot({w.m[0], w.m[1]});
    f.col1 = rot({w.m[3], w.m[4]});
    f.origin = rot(Vec2{w.t.x, w.t.y} - body.position);
    return f;
}

std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> pts) {
    // Both hull passes below rely on this order, by x and then y.
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : pts) {
        bool dup = false;
        // All kept points are compared, since close points need not be neighbours after sorting:
        // (0, 5) sorts between (0, 0) and (0.001, 0).
        for (const b2Vec2& q : unique)
            if (b2DistanceSquared(p, q) <= kMinPointSpacing * kMinPointSpacing) {
                dup = true;
                break;
            }
        if (!dup) unique.push_back(p);
    }
    if (unique.size() < 3) return unique;
    std::vector<b2Vec2> hull(2 * unique.size());
    // k is the number of hull points held. Popping on a cross product of 0 as well removes points
    // in the middle of an edge, so the result is strictly convex.
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {  // lower hull
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Walks back from the second-last point, as the last is already on the hull; t stops this pass
    // from popping the lower hull.
    for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {  // upper hull
        while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // The upper pass ends on the starting point again, so that copy is cut off. Points all in a
    // line leave two, which AddConvex rejects.
    hull.resize(k - 1);
    return hull;
}

std::vector<std::array<b2Vec2, 3>> Triangulate(const std::vector<b2Vec2>& outline) {
    std::vector<std::array<b2Vec2, 3>> tris;
    std::vector<int> idx(outline.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    auto inside = [](b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
        // Points on the border count as inside, so a corner whose triangle touches another vertex
        // is not cut yet.
        return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
    };
    // Ear clipping: cut off a convex corner that holds no other point, repeat.
    size_t guard = idx.size() * idx.size() + 8;
    // Each round removes one index or leaves the loop. A simple pentagon without flat corners
    // takes two cuts and yields three triangles.
    while (idx.size() > 3 && guard-- > 0) {
        const size_t n = idx.size();
        bool cut = false;
        for (size_t i = 0; i < n; ++i) {
            b2Vec2 a = outline[idx[(i + n - 1) % n]], b = outline[idx[i]], c = outline[idx[(i + 1) % n]];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                int k = idx[j];
                // The ear's own corners are skipped by index; they lie on its border and would
                // always block it.
                if (k == idx[(i + n - 1) % n] || k == idx[i] || k == idx[(i + 1) % n]) continue;
                if (inside(outline[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) {
            // Not a simple polygon (crossing edges): drop a flat corner or give up.
            bool dropped = false;
            for (size_t i = 0; i < n; ++i)
                if (std::fabs(Cross(outline[idx[(i + n - 1) % n]], outline[idx[i]], outline[idx[(i + 1) % n]])) < 1e-9f) {
                    idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                    dropped = true;
                    break;
                }
            if (!dropped) break;
        }
    }
    // The last three are added without an area or winding check, which AddOutline makes. After
    // giving up with more than three left, only the triangles already cut are returned.
    if (idx.size() == 3) tris.push_back({outline[idx[0]], outline[idx[1]], outline[idx[2]]});
    return tris;
}

void ShapeSink::AddConvex(const b2Vec2* pts, int n, float radius) {
    // Rebuilding the hull lets callers pass points in any order or winding, such as a box mirrored
    // by a negative scale.
    std::vector<b2Vec2> hull = ConvexHull(std::vector<b2Vec2>(pts, pts + n));
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || SignedArea(hull) < kMinArea) {
        ++rejected_;
        return;
    }
    BuiltShape s;
    s.kind = BuiltShape::Kind::Polygon;
    s.count = static_cast<int>(hull.size());
    std::copy(hull.begin(), hull.end(), s.points);
    s.radius = radius;
    out_.push_back(std::move(s));
}

void ShapeSink::AddCircle(Vec2 center, float radius) {
    // A circle cannot become an ellipse here, so the larger axis scale wins: radius 0.5 under
    // scale (2, 3) becomes 1.5.
    float scale = std::max(frame_.ScaleX(), frame_.ScaleY());
    float r = std::fabs(radius) * scale;
    // The negated test also catches NaN.
    if (!(r > 0.0001f) || !std::isfinite(r)) {
        ++rejected_;
        return;
    }
    BuiltShape s;
    s.kind = BuiltShape::Kind::Circle;
    s.center = ToB2(frame_.Apply(center));
    s.radius = r;
    out_.push_back(std::move(s));
}

void ShapeSink::AddBox(Vec2 center, Vec2 size) {
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    // Corners are mapped one by one, so rotation and skew between object and body are kept.
    b2Vec2 p[4] = {ToB2(frame_.Apply(center + Vec2{-h.x, -h.y})), ToB2(frame_.Apply(center + Vec2{h.x, -h.y})),
                   ToB2(frame_.Apply(center + Vec2{h.x, h.y})), ToB2(frame_.Apply(center + Vec2{-h.x, h.y}))};
    AddConvex(p, 4, b2_polygonRadius);
}

void ShapeSink::AddCapsule(Vec2 center, Vec2 size, bool vertical) {
    // Sizes scale per axis first, as the shape is drawn; then the round ends
    // take the short side.
    const float sx = frame_.ScaleX(), sy = frame_.ScaleY();
    const float w = std::fabs(size.x) * sx, h = std::fabs(size.y) * sy;
    const float across = vertical ? w : h, along = vertical ? h : w;
    const float r = across * 0.5f;
    const float halfSegment = along * 0.5f - r;
    if (halfSegment <= kMinPointSpacing) {  // as round as it is long: a circle
        float scale = std::max(sx, sy);
        // AddCircle multiplies by this scale again, hence the division. A zero scale passes radius
        // 0, which AddCircle rejects.
        AddCircle(center, scale > 0 ? std::max(w, h) * 0.5f / scale : 0);
        return;
    }
    if (r <= kMinPointSpacing) {
        ++rejected_;
        return;
    }
    const float axisScale = vertical ? sy : sx;
    // halfSegment is already scaled and Apply scales once more, so it is divided back. axisScale
    // cannot be 0 here, since the segment would then have been too short above.
    const Vec2 axis = vertical ? Vec2{0, halfSegment / axisScale} : Vec2{halfSegment / axisScale, 0};
    b2Vec2 a = ToB2(frame_.Apply(center - axis)), b = ToB2(frame_.Apply(center + axis));
    b2Vec2 u = b - a;
    u.Normalize();
    // A thin box along the segment, rounded by the radius: one convex piece.
    const float halfWidth = kMinPointSpacing;
    b2Vec2 n(-u.y * halfWidth, u.x * halfWidth);
    b2Vec2 p[4] = {a - n, b - n, b + n, a + n};
    // Half width plus rounding comes to r + b2_polygonRadius, the same skin that AddBox leaves
    // around its sides.
    AddConvex(p, 4, r - halfWidth + b2_polygonRadius);
}

void ShapeSink::AddOutline(std::vector<b2Vec2> pts) {
    WeldConsecutive(pts, true);
    if (pts.size() < 3) {
        ++rejected_;
        return;
    }
    // A clockwise outline, or one flipped by mirroring, is reversed because IsConvexCcw and
    // Triangulate both expect counter-clockwise points.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    if (std::fabs(SignedArea(pts)) < kMinArea) {
        ++rejected_;
        return;
    }
    if (pts.size() <= b2_maxPolygonVertices && IsConvexCcw(pts)) {
        AddConvex(pts.data(), static_cast<int>(pts.size()), b2_polygonRadius);
        return;
    }
    auto tris = Triangulate(pts);
    if (tris.empty()) {
        ++rejected_;
        return;
    }
    for (const auto& t : tris) {
        // Also skips a leftover triangle with clockwise winding; neither case raises rejected_.
        if (Cross(t[0], t[1], t[2]) * 0.5f < kMinArea) continue;  // a sliver adds nothing
        AddConvex(t.data(), 3, b2_polygonRadius);
    }
}

void ShapeSink::AddPolygon(const std::vector<Vec2>& points, Vec2 offset) {
    std::vector<b2Vec2> pts;
    pts.reserve(points.size());
    // The offset is added before mapping, so it scales and turns with the object.
    for (Vec2 p : points) pts.push_back(ToB2(frame_.Apply(p + offset)));
    AddOutline(std::move(pts));
}

void ShapeSink::AddEdgeChain(const std::vector<Vec2>& points, Vec2 offset) {
    std::vector<b2Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) pts.push_back(ToB2(frame_.Apply(p + offset)));
    // Welded as an open line, so a last point equal to the first survives and a loop stays closed.
    WeldConsecutive(pts, false);
    if (pts.size() < 2) {
        ++rejected_;
        return;
    }
    // Box2D chains are solid from their right side only; a second chain
    // running the other way makes the line solid from both sides while
    // keeping the smooth joints between segments.
    for (int pass = 0; pass < 2; ++pass) {
        BuiltShape s;
        s.kind = BuiltShape::Kind::Chain;
        s.chain = pts;
        if (pass == 1) std::reverse(s.chain.begin(), s.chain.end());
        const auto& c = s.chain;
        // The ghost points continue the end segments straight on, so the ends form no corner: a
        // chain starting (0,0), (1,0) gets prev (-1,0). They are taken after the reversal, so they
        // fit each pass's direction.
        s.prev = c[0] + (c[0] - c[1]);
        s.next = c.back() + (c.back() - c[c.size() - 2]);
        s.radius = b2_polygonRadius;
        out_.push_back(std::move(s));
    }
}

}  // namespace engine::physics
