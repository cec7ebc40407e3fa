#pragma once
// The path of a shake: offsets from the start pose at evenly spaced waypoints,
// `vibrato` per second. Each waypoint heads roughly back the way the last one
// came, turned by up to `randomness` degrees; the first and last waypoints are
// zero, so a shake starts and ends exactly on the start pose. Only the axes
// with a non-zero strength move. Waypoints are drawn lazily from a seed taken
// from the engine's private generator, so a frame never allocates and a replay
// of the same seed retraces the same path.
#include <cstdint>

#include "engine/base/math.h"
#include "engine/time/random.h"

namespace engine::tween {

class ShakePath {
public:
    void Setup(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut);
    // Draws a new seed (from Random::Engine()) and goes back to the start.
    void Reseed();
    // Offset at progress p (0..1).
    Vec3 OffsetAt(float p);
    int Segments() const { return segments_; }

private:
    void Restart();
    Vec3 NextWaypoint();  // the waypoint after the one last drawn
    void Turn();

    Vec3 strength_;
    int axes_[3]{};
    int axisCount_ = 0;
    int segments_ = 1;
    float randomness_ = 90;
    bool fadeOut_ = true;
    std::uint32_t seed_ = 1;
    Random rng_;
    Vec3 dir_;           // unit direction over the moving axes (x, y, z hold axes 0, 1, 2 of them)
    int drawn_ = 0;      // index of `next_`
    Vec3 prev_, next_;   // waypoints drawn_ - 1 and drawn_
};

}  // namespace engine::tween
