/*
 * Gives local time in ticks from an installed source if there is one, and otherwise computes a
 * repeatable date from the seed and the running time.
 */
#include "engine/time/clock.h"

#include <chrono>
#include <ctime>

#include "engine/runtime/runtime.h"
#include "engine/time/time.h"

namespace engine {

namespace {
// Created on first use, so it does not depend on the order in which static objects are
// initialised.
std::function<std::uint64_t()>& Source() {
    static std::function<std::uint64_t()> source;
    return source;
}
}  // namespace

std::uint64_t Clock::LocalTicks() {
    if (Source()) return Source()();
    const Runtime* runtime = Runtime::Current();
    return SeededTicks(runtime ? runtime->options().seed : 1u, Time::unscaledTime());
}

void Clock::SetSource(std::function<std::uint64_t()> source) { Source() = std::move(source); }

std::uint64_t Clock::RealLocalTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const std::int64_t offset = local.tm_gmtoff;  // seconds east of UTC
    const std::int64_t ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // Adding the UTC offset turns the ticks into local time: two hours east adds 7,200 seconds, or
    // 72,000,000,000 ticks.
    return kUnixEpochTicks + static_cast<std::uint64_t>(ticks + offset * static_cast<std::int64_t>(kTicksPerSecond));
}

std::uint64_t Clock::SeededTicks(std::uint32_t seed, double seconds) {
    constexpr std::uint64_t k2020 = kUnixEpochTicks + 1'577'836'800ull * kTicksPerSecond;
    constexpr std::uint64_t kDay = 86'400ull * kTicksPerSecond;
    // Converting a negative double to unsigned is undefined, so negative time counts as zero.
    const double running = seconds > 0 ? seconds : 0;
    // Seed 1 after 1.5 seconds gives 2020-01-02 00:00:01.5.
    return k2020 + static_cast<std::uint64_t>(seed) * kDay + static_cast<std::uint64_t>(running * kTicksPerSecond);
}

}  // namespace engine
