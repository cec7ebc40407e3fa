#pragma once
// The daily challenge's day: read from the time service's text as the
// service wrote it (its own date, never moved into the device's time zone),
// and the day's leaderboard name and seed.
#include <cstdint>
#include <string>
#include <string_view>

namespace train::run {

struct DailyDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// "2026-12-01", "2026-12-01T09:30:00", "...Z", "...+09:00", "...-05:00",
// fractions of a second, or a space for the "T". False for anything else,
// or a date that does not exist (years 1..9999).
bool ParseDailyDateTime(std::string_view text, DailyDateTime& out);

// "DAILY_" + year + "_" + month + "_" + day, no leading zeros.
std::string DailyLeaderboardName(const DailyDateTime& date);
// The integer whose decimal digits are the month, the day, then the year.
std::int32_t DailySeed(const DailyDateTime& date);
// The seed raised by one, wrapping around from the largest value to the smallest.
constexpr std::int32_t NextDailySeed(std::int32_t seed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) + 1u);
}

}  // namespace train::run
