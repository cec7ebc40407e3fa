/*
 * Produces a shaking offset that starts and ends at zero, by moving in straight lines between
 * random waypoints. Setup() fixes the number of segments and the axes in use, Reseed() picks a new
 * random path, and OffsetAt() draws waypoints as progress reaches them. Each waypoint depends on
 * the one before it and on the generator's state, so they must be drawn in order, and going back
 * means starting again from the seed.
 */
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {
constexpr int kMaxSegments = 100000;

float Component(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetComponent(Vec3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 v) {
    float l = v.Length();
    return l > 1e-6f ? v * (1.0f / l) : Vec3{1, 0, 0};
}
}  // namespace

void ShakePath::Setup(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    strength_ = strength;
    axisCount_ = 0;
    // Packs the axes that move to the front: strength (0, 3, 4) gives axes_ 1 and 2, and dir_ then
    // uses only its first two components.
    for (int i = 0; i < 3; ++i)
        if (Component(strength, i) != 0) axes_[axisCount_++] = i;
    randomness_ = std::clamp(randomness, 0.0f, 180.0f);
    fadeOut_ = fadeOut;
    // vibrato counts segments per second: 10 over 0.5 s gives 5. At least 2 are needed for one
    // waypoint away from zero; the single segment used for no vibrato stays at rest.
    double changes = std::round(static_cast<double>(std::max(vibrato, 0)) * std::max(duration, 0.0f));
    segments_ = vibrato > 0 ? static_cast<int>(std::clamp(changes, 2.0, static_cast<double>(kMaxSegments))) : 1;
    Reseed();
}

void ShakePath::Reseed() {
    seed_ = Random::Engine().NextU32();
    Restart();
}

void ShakePath::Restart() {
    // The same seed gives the same path again. dir_ needs no reset, since the first waypoint sets
    // it.
    rng_.InitState(seed_);
    drawn_ = 0;
    prev_ = next_ = {};
}

void ShakePath::Turn() {
    float turn = rng_.RangeFloat(-randomness_, randomness_) * kDeg2Rad;
    if (axisCount_ == 1) {
        // One axis: the reversed direction, turned out of line by up to `randomness`, seen along that axis.
        float side = dir_.x < 0 ? -1.0f : 1.0f;
        // With no turn, 1 becomes -1; a turn of 60 degrees gives -0.5, and one beyond 90 stays on
        // the same side.
        dir_.x = -side * std::cos(turn);
        return;
    }
    if (axisCount_ == 2) {
        float a = std::atan2(dir_.y, dir_.x) + kPi + turn;
        dir_ = {std::cos(a), std::sin(a), 0};
        return;
    }
    // Three axes: turn the reversed direction about a random axis at right angles to it.
    Vec3 back = -dir_;
    Vec3 r{rng_.RangeFloat(-1, 1), rng_.RangeFloat(-1, 1), rng_.RangeFloat(-1, 1)};
    // The double cross product leaves the part of r at right angles to back.
    Vec3 side = Normalized(Cross(back, Cross(r, back)));
    dir_ = Normalized(back * std::cos(turn) + side * std::sin(turn));
}

Vec3 ShakePath::NextWaypoint() {
    ++drawn_;
    // The last waypoint is zero, so the path comes to rest.
    if (drawn_ >= segments_ || axisCount_ == 0) return {};
    if (drawn_ == 1) {
        if (axisCount_ == 1) dir_ = {rng_.RangeInt(0, 2) == 0 ? -1.0f : 1.0f, 0, 0};
        else if (axisCount_ == 2) {
            float a = rng_.RangeFloat(0, 2 * kPi);
            dir_ = {std::cos(a), std::sin(a), 0};
        } else {
            // An even z with an even angle spreads the directions evenly over the sphere.
            float z = rng_.RangeFloat(-1, 1), a = rng_.RangeFloat(0, 2 * kPi), r = std::sqrt(1 - z * z);
            dir_ = {r * std::cos(a), r * std::sin(a), z};
        }
    } else {
        Turn();
    }
    // With 5 segments the waypoints fade through 0.8, 0.6, 0.4 and 0.2.
    float amplitude = fadeOut_ ? static_cast<float>(segments_ - drawn_) / segments_ : 1.0f;
    Vec3 offset;
    for (int i = 0; i < axisCount_; ++i)
        SetComponent(offset, axes_[i], Component(strength_, axes_[i]) * Component(dir_, i) * amplitude);
    return offset;
}

Vec3 ShakePath::OffsetAt(float p) {
    if (!(p > 0)) return {};
    if (p >= 1 || axisCount_ == 0) return {};
    float x = p * segments_;
    int segment = std::min(static_cast<int>(x), segments_ - 1);
    float frac = x - segment;
    if (segment + 1 < drawn_) Restart();  // went back (a loop): retrace from the seed
    // Afterwards prev_ and next_ are the two ends of the current segment. With 5 segments, p = 0.5
    // gives x = 2.5, so three waypoints are drawn and the result lies halfway between the second
    // and third.
    while (drawn_ < segment + 1) {
        prev_ = next_;
        next_ = NextWaypoint();
    }
    return Vec3::Lerp(prev_, next_, frac);
}

}  // namespace engine::tween
