#pragma once
// Strict UTF-8 checks shared by the save file codec and its text form. Strict
// means what .NET's throwing decoder refuses is refused here too: stray
// continuation bytes, truncated sequences, overlong forms, encoded
// surrogates and code points above U+10FFFF.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace persistence::save::utf8 {

// Length of the valid UTF-8 sequence starting at p (1 to 4), or 0 when the
// bytes there are not one.
inline std::size_t SequenceLength(const std::uint8_t* p, std::size_t available) {
    const std::uint8_t b0 = p[0];
    if (b0 < 0x80) return 1;
    auto cont = [&](std::size_t i, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
        return i < available && p[i] >= lo && p[i] <= hi;
    };
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        const std::uint8_t lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const std::uint8_t hi = b0 == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        const std::uint8_t lo = b0 == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Offset of the first byte that does not start a valid sequence, or
// text.size() when the whole text is valid.
inline std::size_t FirstInvalid(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = SequenceLength(p + i, n - i);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

inline bool IsValid(std::string_view text) { return FirstInvalid(text) == text.size(); }

}  // namespace persistence::save::utf8
