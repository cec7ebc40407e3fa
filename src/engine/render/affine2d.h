#pragma once
// A 2D affine map (2x2 linear part plus translation): local quad corners to
// world, world to screen pixels, layout pixels to screen.
#include "engine/base/math.h"
#include "engine/object/transform.h"

namespace engine::render {

struct Affine2D {
    // x' = a*x + c*y + tx;  y' = b*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }

    // `outer` after `inner`: Then(outer, inner).Apply(p) == outer.Apply(inner.Apply(p)).
    static constexpr Affine2D Then(const Affine2D& outer, const Affine2D& inner) {
        return {outer.a * inner.a + outer.c * inner.b, outer.b * inner.a + outer.d * inner.b,
                outer.a * inner.c + outer.c * inner.d, outer.b * inner.c + outer.d * inner.d,
                outer.a * inner.tx + outer.c * inner.ty + outer.tx, outer.b * inner.tx + outer.d * inner.ty + outer.ty};
    }
    Affine2D Inverse() const {
        float det = Determinant();
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    static constexpr Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D Rotation(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The plane part of a transform's world matrix (z is depth and dropped).
    static Affine2D FromWorld(const Affine& m) { return {m.m[0], m.m[1], m.m[3], m.m[4], m.t.x, m.t.y}; }
};

}  // namespace engine::render
