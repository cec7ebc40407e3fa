/*
 * Reads a date text strictly into its fields, and builds the day's board name and seed from such
 * fields. The parser walks the text with one position, which Digits and Expect advance only on
 * success, and rejects the text if anything is left over.
 */
#include "train/run/daily_date.h"

#include <cctype>

namespace train::run {

namespace {

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += n;
    out = v;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// The month must be 1 to 12, since it indexes the table. February has 29 days in 2024 and 2000,
// but 28 in 1900.
int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Takes a date alone or with a time, as in "2024-03-05T10:20:30.5+02:00"; out is written only on
// success.
bool ParseDailyDateTime(std::string_view text, DailyDateTime& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    DailyDateTime d;
    size_t p = 0;
    if (!Digits(text, p, 4, d.year) || !Expect(text, p, '-') || !Digits(text, p, 2, d.month) ||
        !Expect(text, p, '-') || !Digits(text, p, 2, d.day))
        return false;
    // The month is checked before DaysIn is called, which keeps its table index in range.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return false;
    if (p < text.size()) {
        if (text[p] != 'T' && text[p] != 't' && text[p] != ' ') return false;
        ++p;
        if (!Digits(text, p, 2, d.hour) || !Expect(text, p, ':') || !Digits(text, p, 2, d.minute)) return false;
        // Seconds are optional, but a colon here must be followed by two digits.
        if (p < text.size() && text[p] == ':' && !(++p, Digits(text, p, 2, d.second))) return false;
        // A value of 60 allows for a leap second.
        if (d.hour > 23 || d.minute > 59 || d.second > 60) return false;
        if (p < text.size() && (text[p] == '.' || text[p] == ',')) {
            ++p;
            const size_t start = p;
            while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
            if (p == start) return false;
        }
        // The offset says where the service stands; the day stays the one it wrote.
        if (p < text.size()) {
            if (text[p] == 'Z' || text[p] == 'z') {
                ++p;
            } else if (text[p] == '+' || text[p] == '-') {
                ++p;
                int oh = 0, om = 0;
                if (!Digits(text, p, 2, oh)) return false;
                if (p < text.size() && text[p] == ':') ++p;
                if (!Digits(text, p, 2, om) || oh > 23 || om > 59) return false;
            }
        }
        // Rejects trailing characters that none of the steps above consumed.
        if (p != text.size()) return false;
    }
    out = d;
    return true;
}

// Numbers are not padded: 5 March 2024 gives "DAILY_2024_3_5".
std::string DailyLeaderboardName(const DailyDateTime& date) {
    return "DAILY_" + std::to_string(date.year) + "_" + std::to_string(date.month) + "_" + std::to_string(date.day);
}

std::int32_t DailySeed(const DailyDateTime& date) {
    const std::string digits = std::to_string(date.month) + std::to_string(date.day) + std::to_string(date.year);
    // At most 2 + 2 + 4 digits: always inside a 32-bit signed integer.
    std::int64_t v = 0;
    // Reads the joined digits as one decimal number: 31 December 2024 gives "12312024" and so
    // 12312024.
    for (char c : digits) v = v * 10 + (c - '0');
    return static_cast<std::int32_t>(v);
}

}  // namespace train::run
