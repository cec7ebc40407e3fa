#pragma once
// The shared pseudo-random generator (xorshift128, seeded as below) used by all
// game draws, and a private one of the same kind for engine effects
// (particles, shakes, audio variations), so that seeded game sequences depend on
// game draws only.
//
// Seeding: s0 = seed, s(n+1) = s(n) * 1812433253 + 1 (32-bit), four words.
// Next: t = x ^ (x << 11); x = y; y = z; z = w; w = w ^ (w >> 19) ^ t ^ (t >> 8).
// Integer ranges exclude the upper bound; float ranges include it. An empty
// integer range returns its lower bound without drawing.
#include <cstdint>

#include "engine/base/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0x2545F491u) { InitState(seed); }

    void InitState(std::uint32_t seed);
    std::uint32_t NextU32();

    // [min, max); max < min swaps the bounds' roles as [max, min) mirrored.
    int RangeInt(int min, int max);
    // [min, max] inclusive.
    float RangeFloat(float min, float max);
    // [0, 1] inclusive.
    float Value();
    Vec2 InsideUnitCircle();
    Vec2 OnUnitCircle();  // a random direction of length 1

    struct State {
        std::uint32_t s[4];
    };
    State GetState() const { return {{x_, y_, z_, w_}}; }
    void SetState(const State& st) { x_ = st.s[0]; y_ = st.s[1]; z_ = st.s[2]; w_ = st.s[3]; }

    // The generator for game draws.
    static Random& Shared();
    // The generator for engine-internal effects.
    static Random& Engine();

private:
    std::uint32_t x_, y_, z_, w_;
};

}  // namespace engine
