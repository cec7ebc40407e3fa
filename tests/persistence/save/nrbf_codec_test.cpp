/*
 * Pins the save codec down to its bytes in both directions. Fixture files go through the reader,
 * the text dump and the writer, while the writer tests look for exact byte sequences in the output
 * and then read it back. Input the writer does not produce comes from the Stream builder or from
 * Splice on a known fixture, and is checked by its dump or by the refusal text and offset. The
 * patched cases depend on the byte layout of small.dat, so changing that fixture means working out
 * their offsets again.
 */
#include "persistence/save/nrbf_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "nrbf_stream.h"
#include "persistence/save/save_text.h"

namespace persistence::save {
namespace {

using test::LoadFixture;
using test::LoadFixtureText;
using test::Splice;
using test::Stream;

ReadResult Read(const std::vector<std::uint8_t>& bytes) { return ReadContainer(bytes); }

// ---------------------------------------------------------------- fixtures

class FixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(FixtureTest, ReadsAsItsDump) {
    const std::string name = GetParam();
    const auto bytes = LoadFixture(name + ".dat");
    // LoadFixture returns an empty vector for a file it cannot open, so this tells a wrong working
    // directory apart from a codec failure.
    ASSERT_FALSE(bytes.empty()) << "missing fixture " << name;
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(DumpText(*read.container), LoadFixtureText(name + ".expected"));

    // The dump parses back to the same content.
    const TextParseResult parsed = ParseText(LoadFixtureText(name + ".expected"));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(*parsed.container, *read.container);
}

TEST_P(FixtureTest, WritingTheContentReproducesItOrReadsBackTheSame) {
    const std::string name = GetParam();
    const auto bytes = LoadFixture(name + ".dat");
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    const auto written = WriteContainer(*read.container);
    // The interned fixture shares string objects, which our records cannot
    // express; its content must still survive the trip.
    if (name != "typical_interned") {
        EXPECT_EQ(written, bytes);
    }
    const ReadResult again = Read(written);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(*again.container, *read.container);
}

INSTANTIATE_TEST_SUITE_P(Nrbf, FixtureTest,
                         testing::Values("empty_v1", "small", "typical", "typical_interned", "edge_strings",
                                         "null_strings"));

// ---------------------------------------------------------------- writer

bool Contains(const std::vector<std::uint8_t>& hay, std::vector<std::uint8_t> needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST(NrbfWriter, NullElementsUseTheSerializersRunRecords) {
    DataContainer c;
    c.version = 1;
    // Two nulls, a record, then three nulls: the expected bytes are a run of 2 (0D 02), a
    // reference to object 7 (09 and four id bytes) and a run of 3 (0D 03). The array holds only
    // the reference; the record is written elsewhere under its id.
    c.ints = RecordArray<DataInt>{std::nullopt, std::nullopt, DataInt{"c", 3}, std::nullopt, std::nullopt, std::nullopt};
    auto bytes = WriteContainer(c);
    // bools, ints, floats, strings arrays are 3..6; record "c" is 7.
    EXPECT_TRUE(Contains(bytes, {0x0D, 0x02, 0x09, 0x07, 0, 0, 0, 0x0D, 0x03}));

    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> run;
    };
    // The counts sit on the borders between forms. One null is the lone byte 0A, up to 255 fit 0D
    // with a one-byte count, and from 256 on 0E takes a 32-bit count, low byte first: 300 is
    // 0x12C, so 2C 01 00 00. The closing 0B is the end-of-message record.
    for (const Case& k : {Case{1, {0x0A, 0x0B}}, Case{255, {0x0D, 0xFF, 0x0B}},
                          Case{256, {0x0E, 0x00, 0x01, 0x00, 0x00, 0x0B}},
                          Case{300, {0x0E, 0x2C, 0x01, 0x00, 0x00, 0x0B}}}) {
        DataContainer n;
        n.strings = RecordArray<DataString>(k.nulls);
        bytes = WriteContainer(n);
        // The strings array is last, so its null run ends the file.
        ASSERT_GE(bytes.size(), k.run.size());
        EXPECT_TRUE(std::equal(k.run.begin(), k.run.end(), bytes.end() - static_cast<std::ptrdiff_t>(k.run.size())))
            << k.nulls << " nulls";
        const ReadResult read = Read(bytes);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(*read.container, n);
    }
}

TEST(NrbfWriter, NullArraysTakeNoIdAndRoundTrip) {
    DataContainer c;
    // A default container has its four arrays present and empty, so a null array has to be asked
    // for with reset.
    c.bools.reset();
    c.ints.reset();
    c.strings.reset();
    c.floats = RecordArray<DataFloat>{DataFloat{"f", 1.5f}};
    // Floats would be object 5 if null arrays reserved ids. It must be object 3 here, both in the
    // root's reference and in the array record (07) that directly follows the member values.
    const auto bytes = WriteContainer(c);
    // Member values: version, count, null, null, ref 3, null.
    EXPECT_TRUE(Contains(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0x0A, 0x09, 3, 0, 0, 0, 0x0A, 0x07, 3, 0, 0, 0}));
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.container, c);
}

TEST(NrbfWriter, FloatBitsAndLongStringsSurvive) {
    DataContainer c;
    // These patterns are NaNs with different payloads, negative zero, subnormals and both
    // infinities. A NaN is never equal to itself under float ==, so the final comparison needs a
    // DataFloat equality that does not rest on that operator.
    for (std::uint32_t bits : {0x7F800001u, 0xFFC00000u, 0x7FC12345u, 0x80000000u, 0x00000001u, 0x7F800000u,
                               0xFF800000u, 0x007FFFFFu})
        c.floats->push_back(DataFloat{"f", std::bit_cast<float>(bits)});
    // The length prefix holds seven bits per byte, so these lengths sit where it grows: 127 takes
    // one byte, 128 and 16383 take two, 16384 takes three and 2097152 (1 << 21) takes four.
    for (std::size_t n : {127u, 128u, 16383u, 16384u, 2097152u}) c.strings->push_back(DataString{std::string(n, 'a'), ""});
    std::string chinese;
    // 43 characters of three bytes each make 129 bytes. The prefix counts bytes, hence 81 01; a
    // count of characters would fit a single byte.
    for (int i = 0; i < 43; ++i) chinese += "\xE4\xB8\xAD";
    c.strings->push_back(DataString{chinese, std::nullopt});
    const auto bytes = WriteContainer(c);
    EXPECT_TRUE(Contains(bytes, {0x81, 0x01, 0xE4, 0xB8, 0xAD}));        // 129 bytes
    EXPECT_TRUE(Contains(bytes, {0x80, 0x80, 0x80, 0x01, 'a', 'a'}));   // 2097152
    EXPECT_TRUE(Contains(bytes, {0xFF, 0x7F, 'a'}));                    // 16383
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(*read.container, c);
}

TEST(NrbfWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    DataContainer c;
    // The literal is split because the FF escape would otherwise swallow the b as another hex
    // digit. Replacement goes byte by byte: FF becomes one U+FFFD, and ED A0 80, an encoded
    // surrogate, becomes three. The reader refuses invalid UTF-8, so without the replacement the
    // file could not be read back.
    c.bools->push_back(DataBool{std::string("a\xFF" "b\xED\xA0\x80", 6), true});
    const ReadResult read = Read(WriteContainer(c));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ((*read.container->bools)[0]->name, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// ---------------------------------------------------------------- reader: other valid forms

struct FormCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* dump;
};

std::vector<FormCase> ValidForms() {
    std::vector<FormCase> cases;
    // Starts a file whose root has version 1 and count 2, and leaves the stream just after the
    // root's values. An id of 0 stands for a null member; any other value becomes a reference.
    auto header = [](Stream& s, std::int32_t bools, std::int32_t ints, std::int32_t floats, std::int32_t strings) {
        s.Header().Library().ContainerClass().I32(1).I32(2);
        for (std::int32_t id : {bools, ints, floats, strings}) id ? s.Ref(id) : s.Null();
    };
    {
        // Records inline in their array, a second class record instead of
        // ClassWithId, shared strings referenced backwards and forwards, the
        // same record twice, null runs of every size.
        Stream s;
        header(s, 3, 0, 0, 4);
        // The elements add up to the declared five: one inline record, object 11 twice and a run
        // of two nulls.
        s.Array(3, "DataBool", 5)
            .RecordClass(10, "DataBool", 1).String(20, "inline").U8(1)
            .Ref(11)
            .Ref(11)
            .U8(13).U8(2);
        s.Array(4, "DataString", 3).Ref(12).U8(14).I32(1).Ref(13);
        s.RecordClass(11, "DataBool", 1).Ref(20).U8(0);
        s.RecordClass(12, "DataString", 0).String(21, "").Ref(22);
        // Object 13 has no member list of its own and takes the layout of object 12, so its two
        // values are read as name and value.
        s.ClassWithId(13, 12).Ref(21).Null();
        s.String(22, "later");
        s.End();
        cases.push_back({"inline, shared and forward", s.Bytes(),
                         "version 1\ncount 2\nbools 5\nbool \"inline\" True\nbool \"inline\" False\n"
                         "bool \"inline\" False\nbool null\nbool null\nints null\nfloats null\nstrings 3\n"
                         "string \"\" \"later\"\nstring null\nstring \"\" null\n"});
    }
    {
        // ArraySingleObject for a class array, a second library record, ids
        // in no particular order, negative ids.
        Stream s;
        header(s, 0, 500, 0, 0);
        s.U8(16).I32(500).I32(2).Ref(-7).Null();
        s.Library(9);
        // Library 9 carries the same text as library 2, and that is accepted; the two-libraries
        // case among the bad files differs in the text and is refused.
        s.RecordClass(-7, "DataInt", 8, 9).String(77, "n").I32(-5);
        s.End();
        cases.push_back({"object array", s.Bytes(),
                         "version 1\ncount 2\nbools null\nints 2\nint \"n\" -5\nint null\nfloats null\nstrings null\n"});
    }
    {
        // A library record placed right before the array that uses it.
        Stream s;
        s.Header().Library().ContainerClass().I32(0).I32(0).Null().Null().Null();
        s.Library(3).Array(6, "DataString", 0, 3);
        s.End();
        cases.push_back({"inline array", s.Bytes(),
                         "version 0\ncount 0\nbools null\nints null\nfloats null\nstrings 0\n"});
    }
    return cases;
}

TEST(NrbfReader, AcceptsTheOtherFormsTheSerializerMayUse) {
    for (const FormCase& k : ValidForms()) {
        const ReadResult read = Read(k.bytes);
        ASSERT_TRUE(read.ok()) << k.name << ": " << read.error;
        EXPECT_EQ(DumpText(*read.container), k.dump) << k.name;
    }
}

// ---------------------------------------------------------------- reader: damaged files

TEST(NrbfReader, RefusesEveryTruncationOfAValidFile) {
    const auto bytes = LoadFixture("small.dat");
    // The offsets in BadFiles assume this same file: 762 bytes put its last byte, the end record,
    // at 0x2F9.
    ASSERT_EQ(bytes.size(), 762u);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const ReadResult read = ReadContainer(std::span(bytes.data(), n));
        ASSERT_FALSE(read.ok()) << "accepted the first " << n << " bytes";
        EXPECT_FALSE(read.error.empty());
        EXPECT_LE(read.errorOffset, n);
    }
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* fragment;  // expected in the error text
};

std::vector<BadCase> BadFiles() {
    const auto small = LoadFixture("small.dat");  // offsets below are from its annotated dump
    // Overwrites in place, so later offsets stay valid. Ids and counts are four bytes, low byte
    // first, so one byte is enough to change a small one: 0x63 at 0x01 turns root id 1 into 99.
    // Cases that change the file's length call Splice directly.
    auto patch = [&](std::size_t at, std::initializer_list<std::uint8_t> b) { return Splice(small, at, b.size(), b); };
    // At 0x1C5 is a string's one-byte length and at 0x1C6 its first character, so the huge length
    // swaps one byte for five that decode to 2147483647. The null-run cases replace ten bytes at
    // 0x11E, two references of five bytes each, with one run.
    std::vector<BadCase> cases = {
        {"empty file", {}, "offset 0: file ends"},
        {"not a header", Splice(small, 0, 1, {0x0C}), "no serialization header"},
        {"format version 2.0", patch(0x09, {2}), "version 2.0"},
        {"root is a string", patch(0x01, {0x0F}), "root object is a string"},
        {"root is missing", patch(0x01, {0x63}), "root object 99 is not in the file"},
        {"other root class", patch(0x6F, {'x'}), "class \"DataContainex\" is not a save class"},
        {"version typed Int64", patch(0xA2, {9}), "DataContainer.version is Int64, expected Int32"},
        {"bools typed ObjectArray", patch(0x9E, {5}), "DataContainer.bools is typed ObjectArray"},
        {"DataInt.value typed Single", patch(0x204, {11}), "DataInt.value is Single, expected Int32"},
        {"DataInt.name typed Object", patch(0x202, {2}), "DataInt.name is typed Object, expected String"},
        {"renamed member", patch(0x75, {'V'}), "is \"Version\", expected \"version\""},
        {"huge member count", patch(0x70, {0xFF, 0xFF, 0xFF, 0x7F}), "DataContainer has 2147483647 members"},
        {"bools points at the root", patch(0xEF, {1}), "refers to object 1, a DataContainer, not an array"},
        {"element points at its array", patch(0x11F, {3}), "refers to object 3, an array, not a record"},
        {"element points at a string", patch(0x11F, {0x0F}), "refers to object 15, a string, not a record"},
        {"bools points at the ints array", patch(0xEF, {4}), "refers to an array of DataInt"},
        {"unresolved reference", patch(0x11F, {0x63}), "refers to object 99, which is not in the file"},
        {"duplicate id", patch(0x1CD, {7}), "object id 7 is used twice"},
        {"undefined class metadata", patch(0x1D1, {8}), "class metadata 8, which is not defined"},
        {"unknown record type", patch(0x19C, {0x15}), "MethodCall (21) is not part of a save file"},
        {"boolean byte 2", patch(0x1CB, {2}), "DataBool.value is 2"},
        {"invalid UTF-8", patch(0x1C6, {0xC0}), "invalid UTF-8"},
        {"encoded surrogate", patch(0x1C6, {0xED, 0xA0, 0x80}), "invalid UTF-8"},
        {"trailing bytes", Splice(small, small.size(), 0, {0}), "1 bytes follow the end"},
        {"huge string length", Splice(small, 0x1C5, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "claims 2147483647 bytes"},
        {"six-byte length", Splice(small, 0x1C5, 1, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "bad length prefix"},
        {"huge array length", patch(0x10C, {0xFF, 0xFF, 0xFF, 0x7F}), "more than a save file may hold"},
        {"negative array length", patch(0x10C, {0xFF, 0xFF, 0xFF, 0xFF}), "negative length"},
        {"null run too long", Splice(small, 0x11E, 10, {0x0D, 0x03}), "a run of 3 nulls where 2 elements remain"},
        {"huge null run", Splice(small, 0x11E, 10, {0x0E, 0xFF, 0xFF, 0xFF, 0x7F}), "nulls where 2 elements remain"},
        {"two-dimensional array", patch(0x108, {2}), "has rank 2"},
        {"jagged array", patch(0x107, {1}), "not a single-dimension array"},
        {"unknown library", patch(0xAF, {3}), "names library 3, which is not defined"},
        {"unreachable object", Splice(small, 0x2F9, 0, {0x06, 0x63, 0, 0, 0, 0x01, 'x'}),
         "object 99 (a string) is not reachable"},
        {"no message end", Splice(small, 0x2F9, 1, {}), "no MessageEnd"},
    };
    {
        // Records of a second library (another module's classes of the same
        // names): the game's reader resolves only its own library.
        Stream s;
        s.Header().Library().ContainerClass().I32(1).I32(0).Null().Ref(3).Null().Null();
        // Written by hand because Library has a fixed assembly text. The array that names this
        // library is empty, so the refusal cannot wait for an element.
        s.U8(12).I32(5).Text("Mods, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        s.Array(3, "DataInt", 0, 5).End();
        cases.push_back({"two libraries", s.Bytes(), "a save file's records belong to one library"});
    }
    {
        // A container inside an array would nest without end.
        Stream s;
        s.Header().Library().ContainerClass().I32(1).I32(0).Ref(3).Null().Null().Null();
        // Metadata 1 is the root's class. The stream stops before any member values, so the reader
        // must refuse on the class alone; reading on would report a file that ends early.
        s.Array(3, "DataBool", 1).ClassWithId(5, 1);
        cases.push_back({"container in an array", s.Bytes(), "a DataContainer inside an array"});
    }
    {
        // A shared string referenced by enough elements to expand to gigabytes.
        Stream s;
        s.Header().Library().ContainerClass().I32(1).I32(0).Ref(3).Null().Null().Null();
        // 262144 elements sharing one string of 4096 bytes would expand to 1 GiB, while each
        // further element costs only 15 bytes in the file: 9 for the record, 5 for the reference
        // and 1 for the boolean.
        const std::int32_t n = 1 << 18;
        s.Array(3, "DataBool", n).RecordClass(10, "DataBool", 1).String(11, std::string(4096, 'x')).U8(1);
        // Ids run on from 12, past record 10 and string 11, since a repeated id would be refused
        // for that instead.
        for (std::int32_t i = 1; i < n; ++i) s.ClassWithId(11 + i, 10).Ref(11).U8(0);
        s.End();
        cases.push_back({"string bomb", s.Bytes(), "shared strings expand to more than"});
    }
    return cases;
}

TEST(NrbfReader, RefusesDamagedFilesWithAReasonAndOffset) {
    for (const BadCase& k : BadFiles()) {
        const ReadResult read = Read(k.bytes);
        ASSERT_FALSE(read.ok()) << k.name;
        EXPECT_NE(read.error.find(k.fragment), std::string::npos) << k.name << ": " << read.error;
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // text begins with the same offset the result reports.
        EXPECT_EQ(read.error.rfind("offset " + std::to_string(read.errorOffset) + ": ", 0), 0u) << read.error;
    }
}

}  // namespace
}  // namespace persistence::save
