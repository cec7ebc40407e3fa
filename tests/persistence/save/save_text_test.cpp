/*
 * Checks the text form of a save in both directions, from single values up to whole containers.
 * AppendFloat and AppendQuoted are tested alone first, then ParseText and DumpText are run against
 * each other, once with the binary codec in between. Dumping gives one fixed layout, while parsing
 * accepts looser spacing and reports the first problem with its line number. The tests hold no
 * shared state and can run in any order.
 */
#include "persistence/save/save_text.h"

#include <gtest/gtest.h>

#include <bit>

#include "persistence/save/nrbf_codec.h"

namespace persistence::save {
namespace {

// The bits are printed beside the number because the number alone can lose information: 0x7FC00000
// and 0x7F800001 both read nan. The decimal is the shortest that still names the same float, so
// 0x3F4CCCCD gives 8e-01 and not a longer expansion.
TEST(SaveText, FloatsShowBitsAndShortestScientificText) {
    struct Case {
        std::uint32_t bits;
        const char* text;
    };
    for (const Case& k : {Case{0x42790000, "0x42790000 6.225e+01"}, Case{0x3F4CCCCD, "0x3F4CCCCD 8e-01"},
                          Case{0x00000001, "0x00000001 1e-45"}, Case{0x007FFFFF, "0x007FFFFF 1.1754942e-38"},
                          Case{0x80000000, "0x80000000 -0e+00"}, Case{0x00000000, "0x00000000 0e+00"},
                          Case{0x7F800000, "0x7F800000 inf"}, Case{0xFF800000, "0xFF800000 -inf"},
                          Case{0x7FC00000, "0x7FC00000 nan"}, Case{0xFFC00000, "0xFFC00000 -nan"},
                          Case{0x7F800001, "0x7F800001 nan"}, Case{0x7F7FFFFF, "0x7F7FFFFF 3.4028235e+38"}}) {
        std::string out;
        // The value is made from its bits because a literal cannot name a particular NaN.
        AppendFloat(out, std::bit_cast<float>(k.bits));
        EXPECT_EQ(out, k.text);
    }
}

TEST(SaveText, QuotingEscapesWhatWouldBreakALine) {
    struct Case {
        NullableString in;
        const char* out;
    };
    // A bare null means no string, while the four letters in quotes are ordinary text. The control
    // characters need an explicit length of 4, since the first byte is zero and would end a C
    // string at once. In the last case 0xFF can never occur in UTF-8 and 0xC3 lacks the byte that
    // must follow it.
    const Case cases[] = {
        {std::nullopt, "null"},
        {"", "\"\""},
        {"null", "\"null\""},
        {"say \"hi\" C:\\x", "\"say \\\"hi\\\" C:\\\\x\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("\x00\x01\x1F\x7F", 4), "\"\\x00\\x01\\x1F\\x7F\""},
        {"caf\xC3\xA9 \xF0\x9F\xA5\x94", "\"caf\xC3\xA9 \xF0\x9F\xA5\x94\""},
        {"bad \xFF\xC3", "\"bad \\xFF\\xC3\""},  // not UTF-8: shown byte by byte
    };
    for (const Case& k : cases) {
        std::string out;
        AppendQuoted(out, k.in);
        EXPECT_EQ(out, k.out);
    }
}

// Text -> container -> save file -> container -> text gives the text back.
TEST(SaveText, BuildThenDumpGivesTheTextBack) {
    // A kind followed by null alone is a null record, while null and a value is a record whose
    // name is null. That is why string null null and float null are different things. The numbers
    // sit at the 32-bit limits, and the NaN payloads would show any step that passes a float
    // through its decimal text.
    const std::string text =
        "version -7\n"
        "count 2147483647\n"
        "bools 3\n"
        "bool \"\" True\n"
        "bool null False\n"
        "bool null\n"
        "ints 2\n"
        "int \"min\" -2147483648\n"
        "int \"\\x00\\x7F\" 0\n"
        "floats 6\n"
        "float \"snan\" 0x7F800001 nan\n"
        "float \"payload\" 0xFFC12345 -nan\n"
        "float \"neg zero\" 0x80000000 -0e+00\n"
        "float \"denormal\" 0x00000001 1e-45\n"
        "float \"inf\" 0xFF800000 -inf\n"
        "float null\n"
        "strings 4\n"
        "string \"q\\\"\\\\\" \"\\r\\n\\t\"\n"
        "string \"\xE5\x90\x8D\" null\n"
        "string null null\n"
        "string \"\" \"\"\n";
    const TextParseResult parsed = ParseText(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const ReadResult read = ReadContainer(WriteContainer(*parsed.container));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(DumpText(*read.container), text);

    // A null list and a list of 0 records are different states, and both the text and the file
    // must keep them apart.
    const std::string nullArrays = "version 0\ncount 0\nbools null\nints 0\nfloats null\nstrings null\n";
    const TextParseResult p2 = ParseText(nullArrays);
    ASSERT_TRUE(p2.ok()) << p2.error;
    EXPECT_EQ(DumpText(*ReadContainer(WriteContainer(*p2.container)).container), nullArrays);
}

TEST(SaveText, ParserIsLenientAboutLayoutAndTrustsTheFloatBits) {
    // For the first float the bits say 1.0 and the text says 12345; the dump shows 1e+00, so the
    // bits decide. The second float has no decimal at all and still parses.
    const TextParseResult parsed = ParseText(
        "\r\nversion  1\r\n\ncount\t0  \r\nbools 0\nints 0\nfloats 2\nfloat \"a\" 0x3f800000 12345\n"
        "float \"b\" 0x40000000\nstrings 0\n\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(DumpText(*parsed.container),
              "version 1\ncount 0\nbools 0\nints 0\nfloats 2\nfloat \"a\" 0x3F800000 1e+00\n"
              "float \"b\" 0x40000000 2e+00\nstrings 0\n");
}

TEST(SaveText, ParseErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const char* tail = "ints 0\nfloats 0\nstrings 0\n";
    const std::string ok = std::string("version 1\ncount 0\nbools 0\n") + tail;
    const Case cases[] = {
        {"", 1, "ends where \"version\" was expected"},
        {"versio 1\n", 1, "expected \"version\", found \"versio\""},
        {"version 1x\n", 1, "must be a 32-bit integer"},
        {"version 2147483648\n", 1, "must be a 32-bit integer"},
        {"version 1\ncount 0\nbools 2\nbool \"a\" True\n", 5, "ends where \"bool\" line 2 of 2"},
        {"version 1\ncount 0\nbools 1\nint \"a\" 1\nints 0\n", 4, "expected \"bool\" line 1 of 1"},
        {"version 1\ncount 0\nbools 900\nbool null\n", 3, "announces 900 records but only"},
        {"version 1\ncount 0\nbools -1\n", 3, "negative"},
        {"version 1\ncount 0\nbools 1\nbool \"a\" true\n", 4, "must be True or False"},
        {"version 1\ncount 0\nbools 1\nbool \"a\"\n", 4, "missing value"},
        {"version 1\ncount 0\nbools 1\nbool \"a True\n", 4, "string not closed"},
        {"version 1\ncount 0\nbools 1\nbool \"a\\q\" True\n", 4, "unknown escape \\q"},
        {"version 1\ncount 0\nbools 1\nbool \"a\\x4\" True\n", 4, "\\x needs two hex digits"},
        {"version 1\ncount 0\nbools 1\nbool \"a\tb\" True\n", 4, "write it as \\x09"},
        {"version 1\ncount 0\nbools 1\nbool \"\xC3\" True\n", 4, "invalid UTF-8"},
        {"version 1\ncount 0\nbools 1\nbool \"a\"b True\n", 4, "right after a closing quote"},
        {"version 1\ncount 0\nbools 1\nbool \"a\" True x\n", 4, "unexpected text \"x\""},
        {"version 1\ncount 0\nbools 0\nints 0\nfloats 1\nfloat \"f\" 1.5\n", 6, "0x and 8 hex digits"},
        {"version 1\ncount 0\nbools 0\nints 0\nfloats 1\nfloat \"f\" 0x3F80000\n", 6, "0x and 8 hex digits"},
        {"version 1\ncount 0\nbools 0\nints 0\nfloats 0\nstrings 1\nstring \"a\"\n", 7, "missing value"},
        {"version 1\ncount 0\nbools 0\nints 0\nfloats 0\nstrings 0\nextra\n", 7, "unexpected line after"},
    };
    // The plain valid text has to parse, or the failures below could come from something other
    // than the fault each case plants.
    ASSERT_TRUE(ParseText(ok).ok());
    for (const Case& k : cases) {
        const TextParseResult r = ParseText(k.text);
        ASSERT_FALSE(r.ok()) << k.text;
        EXPECT_EQ(r.line, k.line) << k.text << " -> " << r.error;
        EXPECT_NE(r.error.find(k.fragment), std::string::npos) << k.text << " -> " << r.error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with its line number.
        EXPECT_EQ(r.error.rfind("line " + std::to_string(k.line) + ": ", 0), 0u) << r.error;
    }
}

TEST(SaveText, EscapedBytesThatAreNotUtf8ParseBackExactly) {
    DataContainer c;
    // Neither byte starts a valid UTF-8 sequence, so the dump has to escape both and the parser
    // has to turn the escapes back into the same two bytes.
    c.strings->push_back(DataString{std::string("\xFF\x80", 2), "ok"});
    const TextParseResult r = ParseText(DumpText(c));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.container, c);
}

}  // namespace
}  // namespace persistence::save
