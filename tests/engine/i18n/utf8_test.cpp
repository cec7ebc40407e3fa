/*
 * Pins down UTF-8 handling with small inputs and results written out by hand: decoding and
 * encoding, repair of ill-formed bytes, character indexing, case mapping, trimming and line
 * splitting. Offsets are counted in bytes and indexes in characters, so the test strings mix
 * characters of one to four bytes to keep the two apart. One exhaustive loop backs up the
 * hand-picked case pairs by sending code points through both mapping directions.
 */
#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utf8 = engine::utf8;

namespace {

TEST(Utf8, DecodesAndEncodesEveryLength) {
    const std::string text = "a\xC3\xA4\xE6\x97\xA5\xF0\x9F\x8C\xB1";  // a ä 日 🌱
    EXPECT_EQ(utf8::Decode(text), (std::u32string{U'a', U'ä', U'日', U'🌱'}));
    // The text holds one character of each encoded length, 1 + 2 + 3 + 4 = 10 bytes, yet its
    // length is 4.
    EXPECT_EQ(utf8::Encode(utf8::Decode(text)), text);
    EXPECT_EQ(utf8::Length(text), 4u);
    EXPECT_TRUE(utf8::IsValid(text));
    EXPECT_EQ(utf8::Encode(char32_t(0xD800)), "\xEF\xBF\xBD");  // surrogates are not encodable
    EXPECT_EQ(utf8::Encode(char32_t(0x110000)), "\xEF\xBF\xBD");
}

// The number of replacements depends on where a sequence breaks. E3 81 is a proper beginning, so
// the cut sequence becomes one U+FFFD and the a after it survives. In E0 80 AF the 80 may not
// follow E0, so each of the three bytes is replaced separately.
TEST(Utf8, IllFormedBytesBecomeReplacementCharacters) {
    const char32_t R = utf8::kReplacement;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // Literals such as "\x80" "a" are split because a hex escape swallows every hex digit after
    // it, and a is one.
    const std::vector<Case> cases = {
        {"stray continuation", "\x80" "a", {R, U'a'}},
        {"invalid lead byte", "\xFF\xFE", {R, R}},
        {"truncated at the end", "a\xC3", {U'a', R}},
        {"truncated three-byte form", "\xE3\x81" "a", {R, U'a'}},  // one U+FFFD for the cut sequence
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"valid after invalid", "\xC3(\xC3\xA9", {R, U'(', U'é'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Decode(c.bytes), c.decoded);
        EXPECT_EQ(utf8::Length(c.bytes), c.decoded.size());
        EXPECT_FALSE(utf8::IsValid(c.bytes));
        EXPECT_TRUE(utf8::IsValid(utf8::Sanitize(c.bytes)));
        // Case mapping broken bytes must give the same text as repairing them first.
        EXPECT_EQ(utf8::ToUpper(c.bytes), utf8::ToUpper(utf8::Sanitize(c.bytes)));
    }
    EXPECT_TRUE(utf8::IsValid("\xEF\xBF\xBD"));  // a real U+FFFD is fine
    // The position starts beyond the three bytes and must come back as 3, the end of the text.
    size_t pos = 5;
    EXPECT_EQ(utf8::DecodeNext("abc", pos), R);  // past the end: no crash
    EXPECT_EQ(pos, 3u);
}

TEST(Utf8, IndexesByCharacter) {
    const std::string text = "a\xC3\xA4\xE6\x97\xA5\xF0\x9F\x8C\xB1" "b";  // a ä 日 🌱 b
    EXPECT_EQ(utf8::ByteOffset(text, 0), 0u);
    EXPECT_EQ(utf8::ByteOffset(text, 2), 3u);
    // The characters before b take 1 + 2 + 3 + 4 bytes, so b starts at 10.
    EXPECT_EQ(utf8::ByteOffset(text, 4), 10u);
    EXPECT_EQ(utf8::ByteOffset(text, 99), text.size());
    // 日 covers bytes 3 to 5, and an offset within it counts as that character, index 2.
    EXPECT_EQ(utf8::CharIndex(text, 4), 2u);  // inside 日
    EXPECT_EQ(utf8::CharIndex(text, 10), 4u);
    EXPECT_EQ(utf8::CharIndex(text, 99), 5u);
    EXPECT_EQ(utf8::Substring(text, 1, 2), "\xC3\xA4\xE6\x97\xA5");
    EXPECT_EQ(utf8::Substring(text, 3), "\xF0\x9F\x8C\xB1" "b");
    EXPECT_EQ(utf8::Substring(text, 9, 2), "");
    EXPECT_EQ(utf8::Insert("日本語", 1, "<b>"), "日<b>本語");
    EXPECT_EQ(utf8::Insert("日本", 7, "!"), "日本!");
}

TEST(Utf8, CaseMappingAcrossScripts) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const std::vector<Case> pairs = {
        {"hello, world 42", "HELLO, WORLD 42"},
        {"ärger", "ÄRGER"},
        {"çà et là, œuvre", "ÇÀ ET LÀ, ŒUVRE"},
        {"łódź żółć", "ŁÓDŹ ŻÓŁĆ"},
        {"σοφία", "ΣΟΦΊΑ"},
        {"привет, ёж", "ПРИВЕТ, ЁЖ"},
        {"việt nam", "VIỆT NAM"},
        {"ａｂｃ", "ＡＢＣ"},
        {"こんにちは世界", "こんにちは世界"},  // no case
    };
    for (const Case& c : pairs) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(utf8::ToUpper(c.lower), c.upper);
        EXPECT_EQ(utf8::ToLower(c.upper), c.lower);
    }
    EXPECT_EQ(utf8::ToLower("ΟΔΟΣ ΣΟΦΟΣ"), "οδος σοφος");  // final sigma at word ends
    EXPECT_EQ(utf8::ToLower("Σ"), "σ");                    // a lone capital is not a word end
    EXPECT_EQ(utf8::ToUpper("ß"), "ß");                    // has no one-letter capital
    // These letters cannot go in the table above, which is checked both ways: their capitals go
    // back to i, s and σ.
    EXPECT_EQ(utf8::ToUpper("ıſς"), "ISΣ");
    EXPECT_EQ(utf8::ToUpper("ÿ"), "Ÿ");
}

// Every mapping must come back the other way, apart from the letters that
// share a partner (ς and σ both go to Σ, which goes back to σ).
TEST(Utf8, CaseTablesAreConsistent) {
    // Each letter here has a capital that lowers to a different letter, as U+00B5 goes to U+039C
    // and that to U+03BC, so its round trip is not checked.
    const std::u32string upperOnly = U"\u00B5\u0131\u017F\u03C2\u03D0\u03D1\u03D5\u03D6\u03F0\u03F1\u03F5";
    const std::u32string lowerOnly = U"\u0130\u03F4\u1E9E\u2126\u212A\u212B";  // İ ϴ ẞ and the Ohm, Kelvin, Ångström signs
    for (char32_t cp = 0; cp < 0x20000; ++cp) {
        const char32_t up = utf8::ToUpper(cp);
        if (up != cp && upperOnly.find(cp) == std::u32string::npos) {
            EXPECT_EQ(utf8::ToLower(up), cp) << std::hex << "U+" << unsigned(cp);
        }
        const char32_t low = utf8::ToLower(cp);
        if (low != cp && lowerOnly.find(cp) == std::u32string::npos) {
            EXPECT_EQ(utf8::ToUpper(low), cp) << std::hex << "U+" << unsigned(cp);
        }
    }
}

TEST(Utf8, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(utf8::Trim(" \t\u3000hello world\u00A0\r\n"), "hello world");
    EXPECT_EQ(utf8::TrimStart("  日本 "), "日本 ");
    EXPECT_EQ(utf8::TrimEnd("  日本 \u2003"), "  日本");
    EXPECT_EQ(utf8::Trim(" \u3000 "), "");
    EXPECT_EQ(utf8::Trim(""), "");
}

TEST(Utf8, SplitsOnLineFeed) {
    EXPECT_EQ(utf8::SplitLines("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b\r", "", "c"}));
    // A line feed at the end opens one more, empty line, so the count is line feeds plus one. A
    // carriage return stays in its line.
    EXPECT_EQ(utf8::SplitLines("end\n"), (std::vector<std::string>{"end", ""}));
    EXPECT_EQ(utf8::SplitLines(""), (std::vector<std::string>{""}));
}

}  // namespace
