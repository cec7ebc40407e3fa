/*
 * Steps four words of state and shapes the result into integers, floats and points. Each draw goes
 * through NextU32, so changing how many draws a method makes shifts everything that follows it in
 * a seeded sequence.
 */
#include "engine/time/random.h"

#include <cmath>

namespace engine {

void Random::InitState(std::uint32_t seed) {
    x_ = seed;
    // The added 1 keeps seed 0 from giving four zero words, a state the generator could never
    // leave.
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

std::uint32_t Random::NextU32() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Random::RangeInt(int min, int max) {
    if (min == max) return min;  // empty range: no draw
    if (min < max) {
        // Widening to 64 bits keeps the subtraction from overflowing when the bounds are far
        // apart.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
    }
    // Counts down from min, excluding max: RangeInt(5, 2) has a span of 3 and gives 5, 4 or 3.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(min - static_cast<std::int64_t>(NextU32() % span));
}

// Keeps 23 bits, and the largest value, 8388607, scales to exactly 1.
float Random::Value() { return static_cast<float>(NextU32() & 0x7FFFFFu) * (1.0f / 8388607.0f); }

float Random::RangeFloat(float min, float max) {
    float t = Value();
    float v = min + (max - min) * t;
    // Keep the end points reachable and never overshoot through rounding.
    if (t >= 1.0f) return max;
    if (min <= max) return v > max ? max : (v < min ? min : v);
    return v < max ? max : (v > min ? min : v);
}

Vec2 Random::InsideUnitCircle() {
    float angle = RangeFloat(0, 2 * kPi);
    // The square root spreads points evenly over the area; a plain radius would crowd them at the
    // centre. A draw of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    float r = std::sqrt(Value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vec2 Random::OnUnitCircle() {
    float angle = RangeFloat(0, 2 * kPi);
    return {std::cos(angle), std::sin(angle)};
}

Random& Random::Shared() {
    static Random r;
    return r;
}

Random& Random::Engine() {
    static Random r(0x9E3779B9u);
    return r;
}

}  // namespace engine
