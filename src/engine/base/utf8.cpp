/*
 * Turns UTF-8 bytes into code points and back, and builds counting, slicing, case mapping and
 * trimming on that. DecodeNext is the core: inside the text it moves the position on by at least
 * one byte, even for bad input, which is what makes the loops here end. Characters are found by
 * walking from the start, so index lookups take time proportional to the distance. Case mapping
 * looks in a table of irregular pairs, then in a table of regular runs, and the string versions
 * handle ASCII bytes directly. Functions that return a string_view point into the caller's text,
 * which must outlive the result.
 */
#include "engine/base/utf8.h"

#include <cstdint>

namespace engine::utf8 {

char32_t DecodeNext(std::string_view text, size_t& pos) {
    if (pos >= text.size()) {
        pos = text.size();
        return kReplacement;
    }
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The lead byte fixes the length and the allowed range of the second byte,
    // which rules out overlong forms, surrogates and values past U+10FFFF.
    int continuation = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80;
    // they fall to the last branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        continuation = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        continuation = 2;
        cp = b0 & 0x0F;
        // With E0, a second byte below A0 would encode a value under 0x800, which fits in two
        // bytes.
        if (b0 == 0xE0) lo = 0xA0;
        // ED A0 80 would be U+D800, the first surrogate, so the second byte stops at 9F.
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        continuation = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        // F4 90 80 80 would be 0x110000, one past the last code point.
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte or an impossible lead byte is consumed alone, so decoding
        // resumes at the very next byte.
        ++pos;
        return kReplacement;
    }
    size_t p = pos + 1;
    for (int i = 0; i < continuation; ++i, ++p) {
        // The text ends inside a sequence: the whole tail counts as one bad character, so E2 82 at
        // the end gives a single U+FFFD.
        if (p >= text.size()) {
            pos = p;
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(text[p]);
        // For C3 41 this stops at 41, giving U+FFFD now and "A" on the next call.
        if (b < lo || b > hi) {
            pos = p;  // the offending byte starts the next character
            return kReplacement;
        }
        // Each continuation byte adds six bits. For C3 A9, cp starts as 0x03 and becomes (0x03 <<
        // 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
        // The narrowed range applies to the second byte only; later ones may be anything in
        // 80..BF.
        lo = 0x80;
        hi = 0xBF;
    }
    pos = p;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so the branches below see only encodable values and
    // the output stays well-formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC splits into 0x2, 0x02 and 0x2C, giving the bytes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    // A lower bound, as each code point takes at least one byte; the string grows for non-ASCII
    // text.
    out.reserve(text.size());
    for (char32_t cp : text) Append(out, cp);
    return out;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // An upper bound: each decoded character uses up at least one byte.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(DecodeNext(text, pos));
    return out;
}

bool IsValid(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        // U+FFFD alone does not prove an error, since the text may really contain that character;
        // the bytes consumed settle it.
        if (DecodeNext(text, pos) == kReplacement) {
            // A genuine U+FFFD is three bytes EF BF BD; anything else was ill-formed.
            if (pos - start != 3 || text.compare(start, 3, "\xEF\xBF\xBD") != 0) return false;
        }
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    // Only a starting size: one bad byte becomes the three bytes of U+FFFD, so the result can be
    // longer than the input.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) Append(out, DecodeNext(text, pos));
    return out;
}

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
        } else {
            DecodeNext(text, pos);
        }
    }
    return count;
}

size_t ByteOffset(std::string_view text, size_t charIndex) {
    size_t pos = 0;
    for (size_t i = 0; i < charIndex && pos < text.size(); ++i) DecodeNext(text, pos);
    return pos;
}

size_t CharIndex(std::string_view text, size_t byteOffset) {
    size_t index = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        DecodeNext(text, pos);
        // The first character whose end lies beyond byteOffset contains it. In "aé", offset 2 is
        // the second byte of "é": the ends are 1 and then 3, so the result is 1.
        if (pos > byteOffset) return index;
        ++index;
    }
    return index;
}

std::string_view Substring(std::string_view text, size_t start, size_t count) {
    // A start past the end gives text.size(), which substr accepts and turns into an empty view.
    const size_t from = ByteOffset(text, start);
    std::string_view rest = text.substr(from);
    if (count == npos) return rest;
    // The count is measured from the start of rest, so start and count are never added and a huge
    // count cannot overflow.
    return rest.substr(0, ByteOffset(rest, count));
}

std::string Insert(std::string_view text, size_t charIndex, std::string_view insert) {
    // The offset falls between decoded characters, so the insertion never splits a multi-byte
    // sequence.
    const size_t at = ByteOffset(text, charIndex);
    std::string out;
    out.reserve(text.size() + insert.size());
    out.append(text.substr(0, at));
    out.append(insert);
    out.append(text.substr(at));
    return out;
}

namespace {

// A run of case pairs. step 1: upperFirst..upperLast map one-to-one onto
// lowerFirst..; step 2: alternating pairs (every other code point is upper).
struct CaseBlock {
    // upperLast is the last upper-case code point, also with step 2. The lower-case run has the
    // same span, so its end is computed rather than stored: {0x0100, 0x012E, 0x0101, 2} has
    // lower-case letters from 0x0101 to 0x012F.
    char32_t upperFirst, upperLast, lowerFirst;
    std::uint8_t step;
};

constexpr CaseBlock kBlocks[] = {
    {0x00C0, 0x00D6, 0x00E0, 1}, {0x00D8, 0x00DE, 0x00F8, 1},
    // Latin Extended-A
    {0x0100, 0x012E, 0x0101, 2}, {0x0132, 0x0136, 0x0133, 2}, {0x0139, 0x0147, 0x013A, 2},
    {0x014A, 0x0176, 0x014B, 2}, {0x0179, 0x017D, 0x017A, 2},
    // Latin Extended-B (the regular runs)
    {0x01CD, 0x01DB, 0x01CE, 2}, {0x01DE, 0x01EE, 0x01DF, 2}, {0x01F8, 0x021E, 0x01F9, 2},
    {0x0222, 0x0232, 0x0223, 2},
    // Greek and Coptic
    {0x0370, 0x0372, 0x0371, 2}, {0x0376, 0x0376, 0x0377, 1}, {0x0386, 0x0386, 0x03AC, 1},
    {0x0388, 0x038A, 0x03AD, 1}, {0x038C, 0x038C, 0x03CC, 1}, {0x038E, 0x038F, 0x03CD, 1},
    {0x0391, 0x03A1, 0x03B1, 1}, {0x03A3, 0x03AB, 0x03C3, 1}, {0x03CF, 0x03CF, 0x03D7, 1},
    {0x03D8, 0x03EE, 0x03D9, 2}, {0x03F7, 0x03F7, 0x03F8, 1}, {0x03FA, 0x03FA, 0x03FB, 1},
    {0x03FD, 0x03FF, 0x037B, 1},
    // Cyrillic
    {0x0400, 0x040F, 0x0450, 1}, {0x0410, 0x042F, 0x0430, 1}, {0x0460, 0x0480, 0x0461, 2},
    {0x048A, 0x04BE, 0x048B, 2}, {0x04C0, 0x04C0, 0x04CF, 1}, {0x04C1, 0x04CD, 0x04C2, 2},
    {0x04D0, 0x052E, 0x04D1, 2},
    // Armenian
    {0x0531, 0x0556, 0x0561, 1},
    // Latin Extended Additional (Vietnamese and others)
    {0x1E00, 0x1E94, 0x1E01, 2}, {0x1EA0, 0x1EFE, 0x1EA1, 2},
    // Greek Extended (the letters with breathings)
    {0x1F08, 0x1F0F, 0x1F00, 1}, {0x1F18, 0x1F1D, 0x1F10, 1}, {0x1F28, 0x1F2F, 0x1F20, 1},
    {0x1F38, 0x1F3F, 0x1F30, 1}, {0x1F48, 0x1F4D, 0x1F40, 1}, {0x1F59, 0x1F5F, 0x1F51, 2},
    {0x1F68, 0x1F6F, 0x1F60, 1},
    // Roman numerals, circled letters, full-width Latin, Deseret
    {0x2160, 0x216F, 0x2170, 1}, {0x24B6, 0x24CF, 0x24D0, 1}, {0xFF21, 0xFF3A, 0xFF41, 1},
    {0x10400, 0x10427, 0x10428, 1},
};

enum class Direction : std::uint8_t { Both, UpperOnly, LowerOnly };

// Irregular pairs. UpperOnly: only lower -> upper holds (e.g. "ς" -> "Σ", but
// "Σ" -> "σ"); LowerOnly: only upper -> lower holds.
struct CasePair {
    char32_t upper, lower;
    Direction direction;
};

constexpr CasePair kPairs[] = {
    {0x0178, 0x00FF, Direction::Both},      {0x018E, 0x01DD, Direction::Both},
    {0x018F, 0x0259, Direction::Both},      {0x01A0, 0x01A1, Direction::Both},
    {0x01AF, 0x01B0, Direction::Both},      {0x01F4, 0x01F5, Direction::Both},
    {0x039C, 0x00B5, Direction::UpperOnly}, {0x0049, 0x0131, Direction::UpperOnly},
    {0x0053, 0x017F, Direction::UpperOnly}, {0x03A3, 0x03C2, Direction::UpperOnly},
    {0x0392, 0x03D0, Direction::UpperOnly}, {0x0398, 0x03D1, Direction::UpperOnly},
    {0x03A6, 0x03D5, Direction::UpperOnly}, {0x03A0, 0x03D6, Direction::UpperOnly},
    {0x039A, 0x03F0, Direction::UpperOnly}, {0x03A1, 0x03F1, Direction::UpperOnly},
    {0x0395, 0x03F5, Direction::UpperOnly}, {0x0130, 0x0069, Direction::LowerOnly},
    {0x03F4, 0x03B8, Direction::LowerOnly}, {0x1E9E, 0x00DF, Direction::LowerOnly},
    {0x2126, 0x03C9, Direction::LowerOnly}, {0x212A, 0x006B, Direction::LowerOnly},
    {0x212B, 0x00E5, Direction::LowerOnly},
};

bool IsCombiningMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F);
}

}  // namespace

char32_t ToUpper(char32_t cp) {
    // ASCII is settled before the tables, so rows with an ASCII partner cannot affect it: "i"
    // gives "I", although U+0130 lower-cases to "i".
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 0x20 : cp;
    for (const CasePair& p : kPairs) {
        // A row valid only in the other direction is passed over and the search goes on. U+03C9
        // skips the U+2126 row and gets U+03A9 from the Greek block.
        if (p.lower == cp && p.direction != Direction::LowerOnly) return p.upper;
    }
    for (const CaseBlock& b : kBlocks) {
        const char32_t lowerLast = b.lowerFirst + (b.upperLast - b.upperFirst);
        // The remainder test picks the lower-case half of alternating runs. U+0103 is at offset 2
        // from 0x0101 and maps to 0x0102; U+0102 is at offset 1, so it is already upper case and
        // stays.
        if (cp >= b.lowerFirst && cp <= lowerLast && (cp - b.lowerFirst) % b.step == 0) {
            return b.upperFirst + (cp - b.lowerFirst);
        }
    }
    return cp;
}

char32_t ToLower(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
    for (const CasePair& p : kPairs) {
        if (p.upper == cp && p.direction != Direction::UpperOnly) return p.lower;
    }
    for (const CaseBlock& b : kBlocks) {
        if (cp >= b.upperFirst && cp <= b.upperLast && (cp - b.upperFirst) % b.step == 0) {
            return b.lowerFirst + (cp - b.upperFirst);
        }
    }
    return cp;
}

bool IsCased(char32_t cp) { return ToUpper(cp) != cp || ToLower(cp) != cp; }

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b));
            ++pos;
        } else {
            // The byte length may change: "ı" takes two bytes, its upper case "I" one.
            Append(out, ToUpper(DecodeNext(text, pos)));
        }
    }
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Zero stands for the start of the text. It has no case, so a sigma that opens the text is not
    // taken as final.
    char32_t previousBase = 0;  // last character that is not a combining mark
    for (size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 0x20 : b));
            previousBase = b;
            ++pos;
            continue;
        }
        const char32_t cp = DecodeNext(text, pos);
        char32_t lower;
        if (cp == 0x03A3) {
            // Final sigma: after a letter and not before one (marks skipped).
            char32_t next = 0;
            // Looks ahead with its own cursor, leaving pos at the character after the sigma for
            // the main loop.
            for (size_t p = pos; p < text.size();) {
                next = DecodeNext(text, p);
                if (!IsCombiningMark(next)) break;
                // Forgets the mark, so that marks running to the end of the text leave next at 0,
                // meaning that no letter follows.
                next = 0;
            }
            // In "ΟΔΟΣ" a cased letter precedes and nothing follows, giving "ς"; in "ΣΑ" nothing
            // precedes, giving "σ".
            lower = (IsCased(previousBase) && !IsCased(next)) ? 0x03C2 : 0x03C3;
        } else {
            lower = ToLower(cp);
        }
        Append(out, lower);
        // Marks are left out so that an accent between a letter and a sigma does not hide the
        // letter.
        if (!IsCombiningMark(cp)) previousBase = cp;
    }
    return out;
}

bool IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

std::string_view TrimStart(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = pos;
        // Decodes on a copy of the position, so the first non-blank character is still in the
        // result when the loop stops.
        if (!IsWhiteSpace(DecodeNext(text, next))) break;
        pos = next;
    }
    return text.substr(pos);
}

// Scans forward because DecodeNext only reads that way. For "a b  " end moves to 1, then 3, and
// the trailing blanks leave it there; all-blank text keeps 0 and gives an empty view.
std::string_view TrimEnd(std::string_view text) {
    size_t end = 0;  // byte just past the last non-blank character
    for (size_t pos = 0; pos < text.size();) {
        if (!IsWhiteSpace(DecodeNext(text, pos))) end = pos;
    }
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            // After a final line feed start equals the text size, so "a\n" ends with an empty
            // second piece.
            lines.emplace_back(text.substr(start));
            return lines;
        }
        lines.emplace_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

}  // namespace engine::utf8
