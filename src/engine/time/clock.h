#pragma once
// The wall clock as the game reads it: the local date and time in
// 100-nanosecond ticks since 1 January of the year 1. Gameplay that seeds
// from the clock reads it here, never from the system, so that a run can be
// repeated: the default source is derived from the runtime's seed and its
// unscaled time (the same seed and frames give the same ticks); the host of a
// windowed game that neither records nor plays a replay installs the real
// clock.
#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000ull;
    // 1970-01-01 00:00 in ticks since 0001-01-01.
    static constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ull;

    static std::uint64_t LocalTicks();
    // Null puts the seeded source back.
    static void SetSource(std::function<std::uint64_t()> source);
    // The machine's local date and time.
    static std::uint64_t RealLocalTicks();
    // A date fixed by `seed` (one day per seed value from 2020-01-01) plus
    // `seconds` of running time.
    static std::uint64_t SeededTicks(std::uint32_t seed, double seconds);
};

}  // namespace engine
