/*
 * Writes the save container as a .NET BinaryFormatter object graph and reads such a graph back
 * under strict checks. Both directions share the kClasses table, so what the writer emits is what
 * the reader demands. The writer numbers arrays, then records, then strings, and its references
 * depend on these passes walking the elements in the same order. The reader first collects objects
 * in flat tables, then indexes their ids, follows references from the root and builds the
 * container. The first failure stops it, with an offset and a message.
 */
#include "persistence/save/nrbf_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include "persistence/save/save_utf8.h"

namespace persistence::save {
namespace {

// Record type bytes of the format.
enum RecordType : std::uint8_t {
    kSerializedStreamHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
    kMethodCall = 21,
    kMethodReturn = 22,
};

// These values and the primitive types below are stored in the file as bytes, so they cannot be
// renumbered.
enum BinaryType : std::uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4,
                                 kObjectArray = 5, kStringArray = 6, kPrimitiveArray = 7 };
enum PrimitiveType : std::uint8_t { kBoolean = 1, kInt32 = 8, kSingle = 11 };
constexpr std::uint8_t kArraySingle = 0;  // BinaryArrayTypeEnum
constexpr std::int32_t kRootId = 1;
// Fixed ids of the writer only. The reader takes the root id from the header and the library ids
// from the file's own library records.
constexpr std::int32_t kLibraryId = 2;

// The five classes a save file may hold. The four record kinds come first so
// that a kind indexes arrays directly.
enum class SaveClass : std::uint8_t { Bool, Int, Float, String, Container };
// Leaves out Container, which is index 4. Arrays of this size follow the order of the container's
// list members: bools, ints, floats, strings.
constexpr std::size_t kRecordKinds = 4;

struct MemberLayout {
    std::string_view name;
    std::uint8_t binaryType;
    std::uint8_t primitive;       // for kPrimitive
    std::string_view className;   // for kClass
};

struct ClassLayout {
    std::string_view name;
    std::string_view arrayMember;  // the container member that holds this kind
    std::string_view arrayType;    // that member's type name
    std::array<MemberLayout, 6> members;
    std::size_t memberCount;
};

// Indexed by SaveClass, so the rows must keep the order of that enum. The members stand in file
// order, because the writer emits them and the reader compares them one by one. A record kind
// fills two of the six member slots, and memberCount keeps the loops off the empty ones.
constexpr std::array<ClassLayout, 5> kClasses{{
    {"DataBool", "bools", "DataBool[]",
     {{{"name", kString, 0, {}}, {"value", kPrimitive, kBoolean, {}}}}, 2},
    {"DataInt", "ints", "DataInt[]",
     {{{"name", kString, 0, {}}, {"value", kPrimitive, kInt32, {}}}}, 2},
    {"DataFloat", "floats", "DataFloat[]",
     {{{"name", kString, 0, {}}, {"value", kPrimitive, kSingle, {}}}}, 2},
    {"DataString", "strings", "DataString[]",
     {{{"name", kString, 0, {}}, {"value", kString, 0, {}}}}, 2},
    {"DataContainer", {}, {},
     {{{"version", kPrimitive, kInt32, {}},
       {"count", kPrimitive, kInt32, {}},
       {"bools", kClass, 0, "DataBool[]"},
       {"ints", kClass, 0, "DataInt[]"},
       {"floats", kClass, 0, "DataFloat[]"},
       {"strings", kClass, 0, "DataString[]"}}},
     6},
}};

const ClassLayout& LayoutOf(SaveClass c) { return kClasses[static_cast<std::size_t>(c)]; }

std::optional<SaveClass> ClassByName(std::string_view name) {
    // The row number is cast straight to SaveClass, which relies on the table and the enum having
    // the same order.
    for (std::size_t i = 0; i < kClasses.size(); ++i)
        if (kClasses[i].name == name) return static_cast<SaveClass>(i);
    return std::nullopt;
}

std::string_view RecordTypeName(std::uint8_t type) {
    switch (type) {
        case kSerializedStreamHeader: return "SerializedStreamHeader";
        case kClassWithId: return "ClassWithId";
        case kSystemClassWithMembers: return "SystemClassWithMembers";
        case kClassWithMembers: return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case kBinaryObjectString: return "BinaryObjectString";
        case kBinaryArray: return "BinaryArray";
        case kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case kMemberReference: return "MemberReference";
        case kObjectNull: return "ObjectNull";
        case kMessageEnd: return "MessageEnd";
        case kBinaryLibrary: return "BinaryLibrary";
        case kObjectNullMultiple256: return "ObjectNullMultiple256";
        case kObjectNullMultiple: return "ObjectNullMultiple";
        case kArraySinglePrimitive: return "ArraySinglePrimitive";
        case kArraySingleObject: return "ArraySingleObject";
        case kArraySingleString: return "ArraySingleString";
        case kMethodCall: return "MethodCall";
        case kMethodReturn: return "MethodReturn";
        default: return {};
    }
}

std::string DescribeRecordType(std::uint8_t type) {
    const std::string_view name = RecordTypeName(type);
    if (!name.empty()) return std::string(name) + " (" + std::to_string(type) + ")";
    return "unknown record type " + std::to_string(type);
}

std::string_view BinaryTypeName(std::uint8_t type) {
    static constexpr std::array<std::string_view, 8> kNames{
        "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray"};
    return type < kNames.size() ? kNames[type] : std::string_view("an unknown type");
}

// Positions 0 and 4 have no name and, like values past the table, fall back to the number: 4 gives
// "primitive type 4".
std::string PrimitiveTypeName(std::uint8_t type) {
    static constexpr std::array<std::string_view, 19> kNames{
        "?", "Boolean", "Byte", "Char", "?", "Decimal", "Double", "Int16", "Int32", "Int64",
        "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String"};
    if (type < kNames.size() && kNames[type] != "?") return std::string(kNames[type]);
    return "primitive type " + std::to_string(type);
}

// ---------------------------------------------------------------- writing

class Writer {
public:
    // Keeps a reference to the caller's buffer and only appends, so the buffer must outlive the
    // Writer.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // Least significant byte first, whatever the host's own order: 0x0102 is stored as 02 01 00
    // 00.
    void U32(std::uint32_t v) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    // Length-prefixed UTF-8. Bytes that are not UTF-8 become U+FFFD, as .NET's
    // encoder does with unpaired surrogates, so a written file always reads.
    void Text(std::string_view text) {
        const std::size_t bad = utf8::FirstInvalid(text);
        if (bad == text.size()) {
            Length(text.size());
            out_.insert(out_.end(), text.begin(), text.end());
            return;
        }
        // Only text with a bad byte pays for a copy. The valid start goes over whole, and the loop
        // then keeps valid sequences and replaces bad bytes one at a time.
        std::string clean(text.substr(0, bad));
        const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
        for (std::size_t i = bad; i < text.size();) {
            const std::size_t len = utf8::SequenceLength(p + i, text.size() - i);
            if (len == 0) {
                clean += "\xEF\xBF\xBD";
                ++i;
            } else {
                clean.append(text.substr(i, len));
                i += len;
            }
        }
        // The prefix has to count the cleaned text, as a single bad byte grows to the three bytes
        // of U+FFFD.
        Length(clean.size());
        out_.insert(out_.end(), clean.begin(), clean.end());
    }

private:
    void Length(std::size_t n) {
        // 7 bits per byte, low bits first, high bit = more follows.
        std::uint32_t v = static_cast<std::uint32_t>(n);
        // For 300 the first byte is (300 & 0x7F) | 0x80 = 0xAC and the rest is 300 >> 7 = 2, so
        // the prefix is AC 02. A length below 128 takes one byte.
        while (v >= 0x80) {
            U8(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<std::uint8_t>(v));
    }

    std::vector<std::uint8_t>& out_;
};

// Writes the full description of a class, but not its values: the caller must append those
// directly afterwards in member order. Names, type bytes and extra type details come as three
// separate runs, not member by member. For DataBool the type bytes are 1 and 0, and the only
// detail is a 1 for Boolean, because a string member has none. The last id is the library of the
// class itself.
void WriteClassRecord(Writer& w, SaveClass c, std::int32_t objectId) {
    const ClassLayout& layout = LayoutOf(c);
    w.U8(kClassWithMembersAndTypes);
    w.I32(objectId);
    w.Text(layout.name);
    w.I32(static_cast<std::int32_t>(layout.memberCount));
    for (std::size_t i = 0; i < layout.memberCount; ++i) w.Text(layout.members[i].name);
    for (std::size_t i = 0; i < layout.memberCount; ++i) w.U8(layout.members[i].binaryType);
    for (std::size_t i = 0; i < layout.memberCount; ++i) {
        const MemberLayout& m = layout.members[i];
        if (m.binaryType == kPrimitive) {
            w.U8(m.primitive);
        } else if (m.binaryType == kClass) {
            w.Text(m.className);
            w.I32(kLibraryId);
        }
    }
    w.I32(kLibraryId);
}

// Hands out object ids the way BinaryFormatter's writer does: one counter that
// advances at every object lookup, also for an object already numbered,
// unless the lookup is for the same object as the one just before. The only
// object written more than once here is the shared empty string.
class StringIds {
public:
    explicit StringIds(std::int32_t next) : next_(next) {}

    // Starting at 10, the strings "a", "", "b", "", "", "c" go as follows: "a" is 10, the first
    // empty one is defined as 11, and "b" is 12. The next empty one refers to 11 but uses up 13,
    // the one after it refers to 11 and uses up nothing, and "c" becomes 14. A null takes no id
    // and leaves previousWasEmpty_ as it was.
    void Write(Writer& w, const NullableString& s) {
        if (!s) {
            w.U8(kObjectNull);
            return;
        }
        if (!s->empty()) {
            previousWasEmpty_ = false;
            w.U8(kBinaryObjectString);
            w.I32(next_++);
            w.Text(*s);
            return;
        }
        if (emptyId_ == 0) {
            emptyId_ = next_++;
            previousWasEmpty_ = true;
            w.U8(kBinaryObjectString);
            w.I32(emptyId_);
            w.Text({});
            return;
        }
        if (!previousWasEmpty_) ++next_;
        previousWasEmpty_ = true;
        w.U8(kMemberReference);
        w.I32(emptyId_);
    }

private:
    std::int32_t next_;
    // 0 means that no empty string has been written yet. This works because ids handed out here
    // start above the root and library ids.
    std::int32_t emptyId_ = 0;
    bool previousWasEmpty_ = false;
};

template <typename Record>
std::size_t NonNullCount(const std::optional<RecordArray<Record>>& array) {
    if (!array) return 0;
    return static_cast<std::size_t>(std::count_if(array->begin(), array->end(),
                                                  [](const auto& r) { return r.has_value(); }));
}

// Writes the array header and one reference per record, while the records themselves follow later
// from WriteRecords. References take ids from nextId in element order, so the two functions must
// skip nulls alike. With nextId at 5, the array record, null, null, record gives reference 5, a
// run of two nulls and reference 6.
template <typename Record>
void WriteArray(Writer& w, std::int32_t arrayId, SaveClass c, const RecordArray<Record>& array,
                std::int32_t& nextId) {
    w.U8(kBinaryArray);
    w.I32(arrayId);
    w.U8(kArraySingle);
    w.I32(1);  // rank
    // The length counts null elements too, since the runs below fill those positions.
    w.I32(static_cast<std::int32_t>(array.size()));
    w.U8(kClass);
    w.Text(LayoutOf(c).name);
    w.I32(kLibraryId);
    std::size_t nulls = 0;
    // Picks the shortest form for a run of nulls: one byte for a single null, two bytes for 2 to
    // 255 and five bytes from 256 up. With no nulls pending it writes nothing, so it can be called
    // before every reference.
    auto flushNulls = [&] {
        if (nulls == 1) {
            w.U8(kObjectNull);
        } else if (nulls >= 2 && nulls <= 255) {
            w.U8(kObjectNullMultiple256);
            w.U8(static_cast<std::uint8_t>(nulls));
        } else if (nulls >= 256) {
            w.U8(kObjectNullMultiple);
            w.I32(static_cast<std::int32_t>(nulls));
        }
        nulls = 0;
    };
    for (const auto& element : array) {
        if (!element) {
            ++nulls;
            continue;
        }
        flushNulls();
        w.U8(kMemberReference);
        w.I32(nextId++);
    }
    // Nulls at the end of the array have no reference after them to trigger the flush; without
    // this call the array would hold fewer elements than its length says.
    flushNulls();
}

void WriteValue(Writer& w, StringIds&, const DataBool& r) { w.U8(r.value ? 1 : 0); }
void WriteValue(Writer& w, StringIds&, const DataInt& r) { w.I32(r.value); }
// The raw bits are stored, so the exact float comes back, negative zero and NaN included.
void WriteValue(Writer& w, StringIds&, const DataFloat& r) { w.U32(std::bit_cast<std::uint32_t>(r.value)); }
void WriteValue(Writer& w, StringIds& ids, const DataString& r) { ids.Write(w, r.value); }

// The first record of a kind carries the class description, and its id serves as metadata id for
// the others, which are written in the short form with just two ids. recordId runs on through the
// four calls, so the records get the same numbers that WriteArray already put in its references.
// An array without records writes no class description.
template <typename Record>
void WriteRecords(Writer& w, SaveClass c, const std::optional<RecordArray<Record>>& array,
                  std::int32_t& recordId, StringIds& strings) {
    if (!array) return;
    std::int32_t metadataId = 0;
    for (const auto& element : *array) {
        if (!element) continue;
        if (metadataId == 0) {
            metadataId = recordId;
            WriteClassRecord(w, c, recordId);
        } else {
            w.U8(kClassWithId);
            w.I32(recordId);
            w.I32(metadataId);
        }
        ++recordId;
        strings.Write(w, element->name);
        WriteValue(w, strings, *element);
    }
}

// Serves only to reserve the buffer, so a low guess costs a reallocation and nothing else. It
// counts 512 bytes for the fixed part and 24 per element, nulls included, plus the text itself.
std::size_t EstimateSize(const DataContainer& c) {
    std::size_t size = 512;
    auto add = [&](const auto& array) {
        if (!array) return;
        for (const auto& r : *array) {
            size += 24;
            if (r && r->name) size += r->name->size();
        }
    };
    add(c.bools);
    add(c.ints);
    add(c.floats);
    add(c.strings);
    if (c.strings)
        for (const auto& r : *c.strings)
            if (r && r->value) size += r->value->size() + 8;
    return size;
}

}  // namespace

void WriteContainer(const DataContainer& container, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(EstimateSize(container));
    Writer w(out);

    w.U8(kSerializedStreamHeader);
    w.I32(kRootId);
    // The reader skips over this id but demands version 1.0 from the two numbers after it.
    w.I32(-1);  // header id
    w.I32(1);   // major version
    w.I32(0);   // minor version

    w.U8(kBinaryLibrary);
    w.I32(kLibraryId);
    w.Text(kSaveLibraryName);

    WriteClassRecord(w, SaveClass::Container, kRootId);
    // These are the values of the class record just written. No other record may come between it
    // and them, nor before the four array members that follow.
    w.I32(container.version);
    w.I32(container.count);

    // Ids: root 1, library 2, then the arrays that exist, then every record
    // in array order, then the strings as the records are written.
    std::int32_t nextId = kLibraryId + 1;
    // With two bools, one string and the other two lists absent, the arrays get ids 3 and 4, the
    // bool records 5 and 6, the string record 7, and the strings start at 8. An absent list takes
    // no id and is written as a null, which keeps it distinct from an empty list.
    std::array<std::int32_t, kRecordKinds> arrayIds{};
    const std::array<bool, kRecordKinds> present{container.bools.has_value(), container.ints.has_value(),
                                                 container.floats.has_value(), container.strings.has_value()};
    for (std::size_t k = 0; k < kRecordKinds; ++k) {
        if (present[k]) {
            arrayIds[k] = nextId++;
            w.U8(kMemberReference);
            w.I32(arrayIds[k]);
        } else {
            w.U8(kObjectNull);
        }
    }

    // Remembered before WriteArray moves nextId on, because the records are written later and must
    // start from the same number.
    const std::int32_t firstRecordId = nextId;
    if (container.bools) WriteArray(w, arrayIds[0], SaveClass::Bool, *container.bools, nextId);
    if (container.ints) WriteArray(w, arrayIds[1], SaveClass::Int, *container.ints, nextId);
    if (container.floats) WriteArray(w, arrayIds[2], SaveClass::Float, *container.floats, nextId);
    if (container.strings) WriteArray(w, arrayIds[3], SaveClass::String, *container.strings, nextId);

    std::int32_t recordId = firstRecordId;
    // Has to come after the last WriteArray, when nextId has passed the record ids; created
    // earlier, the strings would share ids with records.
    StringIds strings(nextId);
    WriteRecords(w, SaveClass::Bool, container.bools, recordId, strings);
    WriteRecords(w, SaveClass::Int, container.ints, recordId, strings);
    WriteRecords(w, SaveClass::Float, container.floats, recordId, strings);
    WriteRecords(w, SaveClass::String, container.strings, recordId, strings);

    w.U8(kMessageEnd);
}

std::vector<std::uint8_t> WriteContainer(const DataContainer& container) {
    std::vector<std::uint8_t> out;
    WriteContainer(container, out);
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

// The reader works in two passes. The first walks the records, checks each
// against the five classes and keeps the objects in flat tables (strings as
// views into the input, references as ids; 0 is null). The second starts at
// the root, follows the references, checks the kind of every target and
// builds the container. The class hierarchy (container -> arrays -> records ->
// strings) makes a cycle a kind mismatch, so the second pass never loops.

enum class ObjectKind : std::uint8_t { String, Array, Record, Container };

// With its article, for messages.
std::string_view KindName(ObjectKind k) {
    switch (k) {
        case ObjectKind::String: return "a string";
        case ObjectKind::Array: return "an array";
        case ObjectKind::Record: return "a record";
        case ObjectKind::Container: return "a DataContainer";
    }
    return "an object";
}

// One entry per object found in the first pass. The index stays valid when the entries are sorted,
// since the tables it points into are not reordered.
struct IdEntry {
    std::int32_t id;
    ObjectKind kind;
    std::uint32_t index;   // into the table of its kind
    std::uint32_t offset;  // where its record starts
};

// Begin and size refer to the input bytes, so nothing is copied until a record uses the string.
// The flag tells a first use from a repeated one and, at the end, a used object from a stray one.
struct StringObject {
    std::uint32_t begin, size;
    bool reached = false;
};

// Its elements are the ids elements_[first] to elements_[first + length - 1], where 0 stands for
// null.
struct ArrayObject {
    std::optional<SaveClass> elementClass;  // unknown for ArraySingleObject
    std::uint32_t first, length;            // into the element pool
    std::uint32_t offset;
    std::int32_t id;
    bool reached = false;
};

// Name and stringValue are string ids, 0 for null. The value of a bool, int or float waits in
// `bits` until BuildRecord knows the target type.
struct RecordObject {
    SaveClass cls;
    std::int32_t name;
    std::int32_t stringValue;  // DataString
    std::uint32_t bits;        // the other kinds' value
    std::uint32_t offset;
    std::int32_t id;
    bool reached = false;
};

struct ContainerObject {
    std::int32_t version, count;
    std::array<std::int32_t, kRecordKinds> arrays;
    std::uint32_t offset;
    bool reached = false;
};

// Meant for one Run per object, as neither the position nor the tables are reset. The input must
// stay alive until Run returns, because strings_ refers to it. The parsing methods return false
// after recording a failure, and their callers pass that straight up.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {
        // A record with its name takes about 30 bytes in a typical save; the
        // guess only saves regrowing, it is no limit.
        const std::size_t guess = std::min<std::size_t>(size_ / 30, 1 << 16);
        // Twice the guess, because a record and its name have an id each. A 30000-byte file gives
        // a guess of 1000 and thus room for 2000 ids; the cap of 65536 limits what a large input
        // can reserve up front.
        ids_.reserve(2 * guess);
        strings_.reserve(guess);
        records_.reserve(guess);
        elements_.reserve(guess);
    }

    ReadResult Run() {
        ReadResult result;
        DataContainer container;
        // The second pass runs only over a complete set of tables. The local container is filled
        // piece by piece and moved out only on success, so a failure partway leaves no half-built
        // result.
        if (ParseStream() && Resolve(container)) {
            result.container = std::move(container);
        } else {
            result.error = "offset " + std::to_string(errorAt_) + ": " + error_;
            result.errorOffset = errorAt_;
        }
        return result;
    }

private:
    // ---- primitives

    bool Fail(std::size_t at, std::string why) {
        // Keeps the first failure, which is closest to the cause. It returns false so that callers
        // can report and leave in one statement.
        if (error_.empty()) {
            error_ = std::move(why);
            errorAt_ = at;
        }
        return false;
    }

    bool Need(std::size_t n, std::string_view what) {
        // Compares with what is left rather than adding n to pos_, which could wrap around. It
        // relies on pos_ not passing size_, which holds because the position moves only after a
        // check.
        if (size_ - pos_ >= n) [[likely]]
            return true;
        return FailTruncated(n, what);
    }

    [[gnu::noinline]] bool FailTruncated(std::size_t n, std::string_view what) {
        return Fail(pos_, "file ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                              std::to_string(size_ - pos_) + " left)");
    }

    bool U8(std::uint8_t& v, std::string_view what) {
        if (!Need(1, what)) return false;
        v = data_[pos_++];
        return true;
    }

    bool U32(std::uint32_t& v, std::string_view what) {
        if (!Need(4, what)) return false;
        // Put together from single bytes, so neither the host's byte order nor the alignment of
        // the input matters.
        v = static_cast<std::uint32_t>(data_[pos_]) | static_cast<std::uint32_t>(data_[pos_ + 1]) << 8 |
            static_cast<std::uint32_t>(data_[pos_ + 2]) << 16 | static_cast<std::uint32_t>(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }

    bool I32(std::int32_t& v, std::string_view what) {
        std::uint32_t u;
        if (!U32(u, what)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }

    // A length-prefixed UTF-8 string, as a view into the input.
    bool Text(std::string_view& out, std::string_view what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b;
            if (!U8(b, what)) return false;
            // The fifth byte supplies bits 28 to 30, so anything above 7 would exceed the largest
            // signed 32-bit length. The same test refuses a fifth byte with the continuation bit
            // set, which ends the loop.
            if (i == 4 && b > 0x07) return Fail(at, "bad length prefix of " + std::string(what));
            // The reverse of Writer::Length: AC 02 gives 0x2C | (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > size_ - pos_)
            return Fail(at, std::string(what) + " claims " + std::to_string(length) + " bytes, only " +
                                std::to_string(size_ - pos_) + " left in the file");
        out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), length);
        const std::size_t bad = utf8::FirstInvalid(out);
        // The position has not moved past the text yet, so pos_ + bad is the exact offset of the
        // broken byte.
        if (bad != out.size()) return Fail(pos_ + bad, "invalid UTF-8 in " + std::string(what));
        pos_ += length;
        return true;
    }

    // Takes the offset before the length prefix, so a mismatch is reported where the string starts
    // in the file.
    bool ExpectText(std::string_view expected, std::string_view what, std::string_view context) {
        const std::size_t at = pos_;
        std::string_view got;
        if (!Text(got, what)) return false;
        if (got != expected)
            return Fail(at, std::string(context) + ": " + std::string(what) + " is \"" + std::string(got) +
                                "\", expected \"" + std::string(expected) + "\"");
        return true;
    }

    bool NonZeroId(std::int32_t id, std::size_t at, std::string_view what) {
        if (id != 0) return true;
        return Fail(at, std::string(what) + " has object id 0");
    }

    // Does not look for duplicates; IndexIds does that for the whole list later. The lowest and
    // highest id are tracked here so that it can choose its lookup without another pass. The
    // narrowing to 32 bits relies on the size check at the start of ParseStream.
    void AddId(std::int32_t id, ObjectKind kind, std::size_t index, std::size_t offset) {
        ids_.push_back({id, kind, static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(offset)});
        minId_ = std::min(minId_, id);
        maxId_ = std::max(maxId_, id);
    }

    // ---- pass one: records

    bool ParseStream() {
        // Offsets are kept in 32 bits; no save comes near that size.
        if (size_ > 0xFFFFFFFFu) return Fail(0, "file too large for a save file");
        // The header is 17 bytes: the type at offset 0, the root id at 1, the header id at 5, and
        // the major and minor versions at 9 and 13. The fixed offsets in the messages below come
        // from this layout.
        std::uint8_t type;
        if (!U8(type, "the serialization header")) return false;
        if (type != kSerializedStreamHeader) return Fail(0, "not a save file: no serialization header");
        std::int32_t headerId, major, minor;
        if (!I32(rootId_, "the serialization header") || !I32(headerId, "the serialization header") ||
            !I32(major, "the serialization header") || !I32(minor, "the serialization header"))
            return false;
        if (major != 1 || minor != 0)
            return Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        if (rootId_ == 0) return Fail(1, "the header names no root object");

        // Records at this level may come in any order, since references are looked up only after
        // the loop. The one successful way out is a MessageEnd that is also the last byte of the
        // input; running out of bytes before it is an error.
        for (;;) {
            const std::size_t at = pos_;
            if (!U8(type, "a record type (no MessageEnd)")) return false;
            bool ok = true;
            std::int32_t id = 0;
            switch (type) {
                case kMessageEnd:
                    if (pos_ != size_)
                        return Fail(pos_, std::to_string(size_ - pos_) + " bytes follow the end of the graph");
                    return true;
                case kBinaryLibrary: ok = ParseLibrary(at); break;
                case kClassWithMembersAndTypes:
                case kClassWithId: {
                    SaveClass cls;
                    // The one call that lets a DataContainer through. The id it returns is not
                    // needed here, as the object has already been entered in ids_.
                    ok = ParseClass(type, at, true, cls, id);
                    break;
                }
                case kBinaryArray:
                // At this level no container member is known to own the array, so no element class
                // is expected. BuildArray compares it once a reference leads here.
                case kArraySingleObject: ok = ParseArray(type, at, std::nullopt, id); break;
                case kBinaryObjectString: ok = ParseString(at, id); break;
                default: return Fail(at, DescribeRecordType(type) + " is not part of a save file");
            }
            if (!ok) return false;
        }
    }

    bool ParseLibrary(std::size_t at) {
        std::int32_t id;
        std::string_view name;
        if (!I32(id, "a library id") || !Text(name, "a library name")) return false;
        if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end())
            return Fail(at, "library id " + std::to_string(id) + " is defined twice");
        // Two vectors kept in step, so a position found in one is valid in the other.
        libraries_.push_back(id);
        libraryNames_.emplace_back(name);
        return true;
    }

    bool KnownLibrary(std::size_t at, std::string_view context) {
        std::int32_t id;
        if (!I32(id, "a library id")) return false;
        const auto found = std::find(libraries_.begin(), libraries_.end(), id);
        if (found == libraries_.end())
            return Fail(at, std::string(context) + " names library " + std::to_string(id) + ", which is not defined before it");
        // The game's own reader resolves only the game's library; records of
        // a second one would not load there, so they do not load here either.
        // (The same library given again under another id is still one.)
        const std::string& name = libraryNames_[static_cast<std::size_t>(found - libraries_.begin())];
        // Compares names, not ids, and the first library used sets the name for the rest. A
        // library that is defined but not named by a class or array does not count.
        if (usedLibrary_ && *usedLibrary_ != name)
            return Fail(at, std::string(context) + " names library \"" + name + "\", but earlier records name \"" +
                                *usedLibrary_ + "\"; a save file's records belong to one library");
        usedLibrary_ = name;
        return true;
    }

    // ClassWithMembersAndTypes or ClassWithId, with its member values.
    // A DataContainer may not appear inside an array: besides being wrong, it
    // would let a damaged file nest arrays and containers without end.
    bool ParseClass(std::uint8_t type, std::size_t at, bool containerAllowed, SaveClass& cls, std::int32_t& id) {
        if (type == kClassWithId) {
            std::int32_t metadataId;
            if (!I32(id, "an object id") || !I32(metadataId, "a class metadata id")) return false;
            // The short form carries no layout, only the id of an earlier record that had one. A
            // record 6 with metadata id 5 takes the class of record 5. The description must
            // already have been read, as the bytes that follow cannot be interpreted without it.
            const auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                return Fail(at, "object " + std::to_string(id) + " refers to class metadata " +
                                    std::to_string(metadataId) + ", which is not defined before it");
            cls = it->second;
        } else {
            if (!I32(id, "an object id")) return false;
            std::string_view className;
            const std::size_t nameAt = pos_;
            if (!Text(className, "a class name")) return false;
            const auto found = ClassByName(className);
            if (!found) return Fail(nameAt, "class \"" + std::string(className) + "\" is not a save class");
            cls = *found;
            if (!ParseMemberTypes(cls, at)) return false;
            metadata_.emplace(id, cls);
        }
        // Id 0 is what the tables use for null, so an object with that id could not be told from a
        // missing one.
        if (!NonZeroId(id, at, LayoutOf(cls).name)) return false;
        if (cls == SaveClass::Container && !containerAllowed) return Fail(at, "a DataContainer inside an array");
        return ParseValues(cls, id, at);
    }

    // Reads the three runs that WriteClassRecord writes and compares them with the class's own
    // layout. Count, names, order and types must all match, so after this ParseValues can read the
    // members by class alone and metadata_ needs to keep nothing but the class.
    bool ParseMemberTypes(SaveClass cls, std::size_t at) {
        const ClassLayout& layout = LayoutOf(cls);
        const std::string context(layout.name);
        std::int32_t memberCount;
        if (!I32(memberCount, "a member count")) return false;
        if (memberCount != static_cast<std::int32_t>(layout.memberCount))
            return Fail(at, context + " has " + std::to_string(memberCount) + " members, expected " +
                                std::to_string(layout.memberCount));
        for (std::size_t i = 0; i < layout.memberCount; ++i)
            if (!ExpectText(layout.members[i].name, "member name " + std::to_string(i), context)) return false;
        for (std::size_t i = 0; i < layout.memberCount; ++i) {
            const std::size_t typeAt = pos_;
            std::uint8_t t;
            if (!U8(t, "a member type")) return false;
            if (t != layout.members[i].binaryType)
                return Fail(typeAt, context + "." + std::string(layout.members[i].name) + " is typed " +
                                        std::string(BinaryTypeName(t)) + ", expected " +
                                        std::string(BinaryTypeName(layout.members[i].binaryType)));
        }
        for (std::size_t i = 0; i < layout.memberCount; ++i) {
            const MemberLayout& m = layout.members[i];
            const std::string member = context + "." + std::string(m.name);
            const std::size_t infoAt = pos_;
            if (m.binaryType == kPrimitive) {
                std::uint8_t p;
                if (!U8(p, "a primitive type")) return false;
                if (p != m.primitive)
                    return Fail(infoAt, member + " is " + PrimitiveTypeName(p) + ", expected " +
                                            PrimitiveTypeName(m.primitive));
            } else if (m.binaryType == kClass) {
                if (!ExpectText(m.className, "the type name", member) || !KnownLibrary(infoAt, member)) return false;
            }
        }
        // The class record ends with the library of the class itself, after the libraries named by
        // its array members.
        return KnownLibrary(pos_, context);
    }

    bool ParseValues(SaveClass cls, std::int32_t id, std::size_t at) {
        if (cls == SaveClass::Container) {
            ContainerObject c{};
            c.offset = static_cast<std::uint32_t>(at);
            if (!I32(c.version, "DataContainer.version") || !I32(c.count, "DataContainer.count")) return false;
            for (std::size_t k = 0; k < kRecordKinds; ++k)
                if (!ParseArrayMember(static_cast<SaveClass>(k), c.arrays[k])) return false;
            // Entered after the members, so arrays and records written inline come before their
            // container in ids_ even though they start later in the file. The order of ids_ is
            // therefore not file order. The index is the size before the push, which becomes the
            // position of the new element.
            AddId(id, ObjectKind::Container, containers_.size(), at);
            containers_.push_back(c);
            return true;
        }
        RecordObject r{};
        r.cls = cls;
        r.offset = static_cast<std::uint32_t>(at);
        r.id = id;
        const std::string_view className = LayoutOf(cls).name;
        if (!ParseStringMember(r.name, className)) return false;
        switch (cls) {
            case SaveClass::Bool: {
                const std::size_t valueAt = pos_;
                std::uint8_t b;
                if (!U8(b, "DataBool.value")) return false;
                // The format gives a Boolean a whole byte; other values are refused rather than
                // rounded to true.
                if (b > 1) return Fail(valueAt, "DataBool.value is " + std::to_string(b) + ", not 0 or 1");
                r.bits = b;
                break;
            }
            case SaveClass::Int:
            case SaveClass::Float:
                if (!U32(r.bits, cls == SaveClass::Int ? "DataInt.value" : "DataFloat.value")) return false;
                break;
            case SaveClass::String:
                if (!ParseStringMember(r.stringValue, className)) return false;
                break;
            case SaveClass::Container: break;
        }
        AddId(id, ObjectKind::Record, records_.size(), at);
        records_.push_back(r);
        return true;
    }

    bool ParseString(std::size_t at, std::int32_t& id) {
        std::string_view text;
        if (!I32(id, "a string id") || !Text(text, "a string")) return false;
        if (!NonZeroId(id, at, "a string")) return false;
        AddId(id, ObjectKind::String, strings_.size(), at);
        // Stored as a distance from the start of the input, which fits in 32 bits because
        // ParseStream has limited the size.
        strings_.push_back({static_cast<std::uint32_t>(text.data() - reinterpret_cast<const char*>(data_)),
                            static_cast<std::uint32_t>(text.size())});
        return true;
    }

    // Cannot check the target yet, because a reference may point at an object further on. The
    // writer's own array members and elements do so.
    bool ParseReference(std::size_t at, std::int32_t& ref) {
        if (!I32(ref, "a reference")) return false;
        if (ref == 0) return Fail(at, "a reference to object id 0");
        return true;
    }

    // A string member may be written in place, refer to another string or be null. The result is
    // an id in the first two cases and 0 in the third, so later code need not know which form the
    // file used.
    bool ParseStringMember(std::int32_t& ref, std::string_view className) {
        const std::size_t at = pos_;
        std::uint8_t type;
        if (!U8(type, "a string member")) return false;
        switch (type) {
            case kBinaryObjectString: return ParseString(at, ref);
            case kMemberReference: return ParseReference(at, ref);
            case kObjectNull: ref = 0; return true;
            default:
                return Fail(at, std::string(className) + ": expected a string, found " + DescribeRecordType(type));
        }
    }

    bool ParseArrayMember(SaveClass kind, std::int32_t& ref) {
        for (;;) {
            const std::size_t at = pos_;
            std::uint8_t type;
            if (!U8(type, "an array member")) return false;
            switch (type) {
                case kBinaryLibrary:
                    if (!ParseLibrary(at)) return false;
                    // A library record may stand before the member's own record. It fills no
                    // member, so the loop reads on for the real one.
                    continue;
                case kMemberReference: return ParseReference(at, ref);
                case kObjectNull: ref = 0; return true;
                case kBinaryArray:
                case kArraySingleObject: return ParseArray(type, at, kind, ref);
                default:
                    return Fail(at, "DataContainer." + std::string(LayoutOf(kind).arrayMember) +
                                        ": expected an array, found " + DescribeRecordType(type));
            }
        }
    }

    bool ParseArray(std::uint8_t type, std::size_t at, std::optional<SaveClass> expected, std::int32_t& id) {
        std::int32_t length;
        std::optional<SaveClass> elementClass;
        if (!I32(id, "an array id")) return false;
        // A BinaryArray names its element class, while an ArraySingleObject gives only a length.
        // For the latter elementClass stays empty and the checks that depend on it wait until the
        // records are known.
        if (type == kBinaryArray) {
            std::uint8_t arrayType, elementType;
            std::int32_t rank;
            if (!U8(arrayType, "an array type")) return false;
            if (arrayType != kArraySingle)
                return Fail(at, "array " + std::to_string(id) + " is not a single-dimension array (array type " +
                                    std::to_string(arrayType) + ")");
            if (!I32(rank, "an array rank")) return false;
            if (rank != 1) return Fail(at, "array " + std::to_string(id) + " has rank " + std::to_string(rank));
            if (!I32(length, "an array length")) return false;
            const std::size_t typeAt = pos_;
            if (!U8(elementType, "an array element type")) return false;
            if (elementType != kClass)
                return Fail(typeAt, "array " + std::to_string(id) + " holds " +
                                        std::string(BinaryTypeName(elementType)) + " elements, not save records");
            std::string_view className;
            const std::size_t nameAt = pos_;
            if (!Text(className, "an element class name")) return false;
            elementClass = ClassByName(className);
            if (!elementClass || *elementClass == SaveClass::Container)
                return Fail(nameAt, "array " + std::to_string(id) + " holds \"" + std::string(className) +
                                        "\", not a save record class");
            if (!KnownLibrary(nameAt, "array " + std::to_string(id))) return false;
            if (expected && *expected != *elementClass)
                return Fail(at, "DataContainer." + std::string(LayoutOf(*expected).arrayMember) + " holds an array of " +
                                    std::string(className));
        } else {
            if (!I32(length, "an array length")) return false;
        }
        if (!NonZeroId(id, at, "an array")) return false;
        if (length < 0) return Fail(at, "array " + std::to_string(id) + " has negative length " + std::to_string(length));
        // The limit is for the elements of all arrays together, and each array is checked before
        // its elements are added, so the subtraction does not go below zero. The check matters
        // because a run of nulls can claim a huge count in five bytes.
        if (static_cast<std::size_t>(length) > kMaxSaveElements - elements_.size())
            return Fail(at, "array " + std::to_string(id) + " claims " + std::to_string(length) +
                                " elements, more than a save file may hold");

        ArrayObject a{};
        a.elementClass = elementClass;
        // The elements are appended from here on without a gap: records written inline add to
        // other tables but not to elements_, so first and length describe the whole array.
        a.first = static_cast<std::uint32_t>(elements_.size());
        a.length = static_cast<std::uint32_t>(length);
        a.offset = static_cast<std::uint32_t>(at);
        a.id = id;
        const std::uint32_t total = a.length;
        std::uint32_t filled = 0;
        while (filled < total) {
            const std::size_t elementAt = pos_;
            std::uint8_t t;
            if (!U8(t, "an array element")) return false;
            switch (t) {
                case kBinaryLibrary:
                    if (!ParseLibrary(elementAt)) return false;
                    // Goes on without counting, since a library record is not an element.
                    continue;
                case kMemberReference: {
                    std::int32_t ref;
                    if (!ParseReference(elementAt, ref)) return false;
                    elements_.push_back(ref);
                    ++filled;
                    continue;
                }
                case kObjectNull:
                    elements_.push_back(0);
                    ++filled;
                    continue;
                case kObjectNullMultiple256:
                case kObjectNullMultiple: {
                    std::uint32_t run = 0;
                    if (t == kObjectNullMultiple256) {
                        std::uint8_t n;
                        if (!U8(n, "a null count")) return false;
                        run = n;
                    } else if (!U32(run, "a null count")) {
                        return false;
                    }
                    // A run must cover at least one element and may not pass the end. With 10
                    // elements and 7 filled, a run of 3 is accepted and one of 4 is refused. The
                    // right side stays positive because the loop runs only while filled is below
                    // total.
                    if (run == 0 || run > total - filled)
                        return Fail(elementAt, "array " + std::to_string(id) + ": a run of " + std::to_string(run) +
                                                   " nulls where " + std::to_string(total - filled) + " elements remain");
                    elements_.insert(elements_.end(), run, 0);
                    filled += run;
                    continue;
                }
                case kClassWithMembersAndTypes:
                case kClassWithId: {
                    // A record written inline. Its own members are strings, so
                    // this nests one level only.
                    SaveClass cls;
                    std::int32_t recordId;
                    if (!ParseClass(t, elementAt, false, cls, recordId)) return false;
                    if (elementClass && cls != *elementClass)
                        return Fail(elementAt, "array " + std::to_string(id) + " of " +
                                                   std::string(LayoutOf(*elementClass).name) + " holds a " +
                                                   std::string(LayoutOf(cls).name));
                    // Stored by id just as a reference would be, so the second pass treats both
                    // forms alike.
                    elements_.push_back(recordId);
                    ++filled;
                    continue;
                }
                default:
                    return Fail(elementAt, "element " + std::to_string(filled) + " of array " + std::to_string(id) +
                                               ": expected a record, found " + DescribeRecordType(t));
            }
        }
        AddId(id, ObjectKind::Array, arrays_.size(), at);
        arrays_.push_back(a);
        return true;
    }

    // ---- pass two: references

    // Ids in a genuine file are nearly dense, so they index a table directly;
    // anything else falls back to a sorted list.
    bool IndexIds() {
        const std::size_t n = ids_.size();
        if (n == 0) return true;
        // Worked out in 64 bits, because the distance between a negative and a large positive id
        // does not fit in 32.
        const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{maxId_} - minId_) + 1;
        // For 1000 ids the table is used up to a span of 4064. Two ids such as 1 and 2000000000 go
        // to the sorted list instead, where a direct table would need billions of slots.
        if (span <= 4 * static_cast<std::uint64_t>(n) + 64) {
            slots_.assign(static_cast<std::size_t>(span), kNoSlot);
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint32_t& slot = slots_[static_cast<std::size_t>(std::int64_t{ids_[i].id} - minId_)];
                if (slot != kNoSlot) {
                    const IdEntry& a = ids_[slot];
                    const IdEntry& b = ids_[i];
                    // Picks the one that starts later in the file, as ids_ is filled in the order
                    // objects end and not in the order they start.
                    return DuplicateId(a.offset > b.offset ? a : b);
                }
                slot = i;
            }
            return true;
        }
        // Equal ids are ordered by offset, so in the check below the second of a pair is the later
        // one in the file. slots_ stays empty on this path, which tells Find to search the list.
        std::sort(ids_.begin(), ids_.end(), [](const IdEntry& a, const IdEntry& b) {
            return a.id != b.id ? a.id < b.id : a.offset < b.offset;
        });
        for (std::size_t i = 1; i < n; ++i)
            if (ids_[i].id == ids_[i - 1].id) return DuplicateId(ids_[i]);
        return true;
    }

    bool DuplicateId(const IdEntry& later) {
        return Fail(later.offset, "object id " + std::to_string(later.id) + " is used twice");
    }

    const IdEntry* Find(std::int32_t id) const {
        // A filled table means that IndexIds took the dense path. The range check must come first,
        // since an id outside it would index beyond the table. With no ids at all, the search
        // below runs over an empty list and finds nothing.
        if (!slots_.empty()) {
            if (id < minId_ || id > maxId_) return nullptr;
            const std::uint32_t slot = slots_[static_cast<std::size_t>(std::int64_t{id} - minId_)];
            return slot == kNoSlot ? nullptr : &ids_[slot];
        }
        const auto it = std::lower_bound(ids_.begin(), ids_.end(), id,
                                         [](const IdEntry& e, std::int32_t v) { return e.id < v; });
        return it != ids_.end() && it->id == id ? &*it : nullptr;
    }

    // The entry a reference points at, checked for its kind; `describe` names
    // the reference and is only called to word a failure.
    template <typename Describe>
    const IdEntry* Target(std::int32_t ref, ObjectKind kind, std::size_t at, Describe describe) {
        // The returned pointer stays valid through the second pass, because ids_ no longer grows
        // or moves after IndexIds.
        const IdEntry* e = Find(ref);
        if (!e) {
            Fail(at, std::string(describe()) + " refers to object " + std::to_string(ref) + ", which is not in the file");
            return nullptr;
        }
        if (e->kind != kind) {
            Fail(at, std::string(describe()) + " refers to object " + std::to_string(ref) + ", " + std::string(KindName(e->kind)) +
                         ", not " + std::string(KindName(kind)));
            return nullptr;
        }
        return e;
    }

    template <typename Object>
    void Reach(Object& o) {
        // Counts an object once however often it is referred to, so reached_ can be compared with
        // the number of ids at the end.
        if (!o.reached) {
            o.reached = true;
            ++reached_;
        }
    }

    bool ResolveString(std::int32_t ref, NullableString& out, std::size_t at, const char* what) {
        if (ref == 0) {
            out.reset();
            return true;
        }
        const IdEntry* e = Target(ref, ObjectKind::String, at, [&] { return what; });
        if (!e) return false;
        StringObject& s = strings_[e->index];
        // The first use is free and later ones add their size: a 1000-byte string used three times
        // adds 2000. The total runs over the whole file, so many small shared strings are limited
        // as well as one large one.
        if (s.reached) {
            // Shared strings are copied per use; bound what that can cost.
            sharedBytes_ += s.size;
            if (sharedBytes_ > kMaxSharedStringBytes)
                return Fail(at, "shared strings expand to more than " + std::to_string(kMaxSharedStringBytes) + " bytes");
        }
        Reach(s);
        out.emplace(reinterpret_cast<const char*>(data_ + s.begin), s.size);
        return true;
    }

    bool BuildRecord(const RecordObject& r, DataBool& out) {
        out.value = r.bits != 0;
        return ResolveString(r.name, out.name, r.offset, "DataBool.name");
    }
    bool BuildRecord(const RecordObject& r, DataInt& out) {
        out.value = static_cast<std::int32_t>(r.bits);
        return ResolveString(r.name, out.name, r.offset, "DataInt.name");
    }
    bool BuildRecord(const RecordObject& r, DataFloat& out) {
        out.value = std::bit_cast<float>(r.bits);
        return ResolveString(r.name, out.name, r.offset, "DataFloat.name");
    }
    // Both strings are checked against the record's own offset, so a bad reference is reported at
    // the record and not at the target.
    bool BuildRecord(const RecordObject& r, DataString& out) {
        return ResolveString(r.name, out.name, r.offset, "DataString.name") &&
               ResolveString(r.stringValue, out.value, r.offset, "DataString.value");
    }

    template <typename Record>
    bool BuildArray(SaveClass kind, std::int32_t ref, std::size_t containerAt,
                    std::optional<RecordArray<Record>>& out) {
        if (ref == 0) {
            // A null member leaves the list absent, while an array of length 0 gives a list that
            // is present and empty.
            out.reset();
            return true;
        }
        const std::string member = "DataContainer." + std::string(LayoutOf(kind).arrayMember);
        const IdEntry* e = Target(ref, ObjectKind::Array, containerAt, [&] { return member; });
        if (!e) return false;
        ArrayObject& a = arrays_[e->index];
        // An array written inline was already compared with its member, but one reached by
        // reference was not, so the class is checked here for both.
        if (a.elementClass && *a.elementClass != kind)
            return Fail(a.offset, member + " refers to an array of " + std::string(LayoutOf(*a.elementClass).name));
        Reach(a);
        auto& records = out.emplace();
        // The new elements start out null, so the loop can simply pass over references of 0.
        records.resize(a.length);
        for (std::uint32_t i = 0; i < a.length; ++i) {
            const std::int32_t elementRef = elements_[a.first + i];
            if (elementRef == 0) continue;
            auto what = [&] { return "element " + std::to_string(i) + " of array " + std::to_string(a.id); };
            const IdEntry* re = Target(elementRef, ObjectKind::Record, a.offset, what);
            if (!re) return false;
            RecordObject& r = records_[re->index];
            // Needed even when the array named its class, because plain references were not
            // followed in the first pass. It is also the only class check for the records of an
            // ArraySingleObject.
            if (r.cls != kind)
                return Fail(a.offset, what() + " is a " + std::string(LayoutOf(r.cls).name) + ", expected " +
                                          std::string(LayoutOf(kind).name));
            Reach(r);
            if (!BuildRecord(r, records[i].emplace())) return false;
        }
        return true;
    }

    bool Resolve(DataContainer& out) {
        // Must come before the first Find, which reads the table or the sorted order prepared
        // here. It also settles duplicate ids, so each reference below has at most one target.
        if (!IndexIds()) return false;

        const IdEntry* root = Find(rootId_);
        // Offset 1 is where the header stores the root id.
        if (!root) return Fail(1, "the root object " + std::to_string(rootId_) + " is not in the file");
        if (root->kind != ObjectKind::Container)
            return Fail(root->offset, "the root object is " + std::string(KindName(root->kind)) +
                                          ", not a DataContainer");
        ContainerObject& c = containers_[root->index];
        Reach(c);
        out.version = c.version;
        out.count = c.count;
        if (!BuildArray(SaveClass::Bool, c.arrays[0], c.offset, out.bools) ||
            !BuildArray(SaveClass::Int, c.arrays[1], c.offset, out.ints) ||
            !BuildArray(SaveClass::Float, c.arrays[2], c.offset, out.floats) ||
            !BuildArray(SaveClass::String, c.arrays[3], c.offset, out.strings))
            return false;

        // Comparing two counts is enough for a good file; the scan for the culprit runs only on a
        // mismatch. Strings, arrays, records and containers count alike, so a second container
        // that nothing refers to is refused too.
        if (reached_ != ids_.size()) {
            // Report the earliest object in the file that nothing refers to.
            const IdEntry* stray = nullptr;
            for (const IdEntry& e : ids_) {
                // Skips objects in use and those that start after the best candidate so far. The
                // scan covers the whole list because its order is by id or by end of object, not
                // by offset.
                if (IsReached(e) || (stray && stray->offset < e.offset)) continue;
                stray = &e;
            }
            if (stray)
                return Fail(stray->offset, "object " + std::to_string(stray->id) + " (" +
                                               std::string(KindName(stray->kind)) + ") is not reachable from the root");
        }
        return true;
    }

    bool IsReached(const IdEntry& e) const {
        switch (e.kind) {
            case ObjectKind::String: return strings_[e.index].reached;
            case ObjectKind::Array: return arrays_[e.index].reached;
            case ObjectKind::Record: return records_[e.index].reached;
            case ObjectKind::Container: return containers_[e.index].reached;
        }
        return false;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    // Next unread byte. It stays at or below size_, which the subtractions in Need and Text rely
    // on.
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t errorAt_ = 0;

    std::int32_t rootId_ = 0;
    std::vector<std::int32_t> libraries_;
    std::vector<std::string> libraryNames_;    // beside libraries_
    std::optional<std::string> usedLibrary_;   // the name of the one library the records name
    std::unordered_map<std::int32_t, SaveClass> metadata_;  // class record id -> class, for ClassWithId
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;
    std::vector<IdEntry> ids_;
    std::vector<std::uint32_t> slots_;  // id - minId_ -> index in ids_, when dense
    // Start the wrong way round, so the first id added sets both.
    std::int32_t minId_ = INT32_MAX, maxId_ = INT32_MIN;
    std::vector<StringObject> strings_;
    std::vector<ArrayObject> arrays_;
    std::vector<RecordObject> records_;
    std::vector<ContainerObject> containers_;
    // The elements of all arrays, one array after another, as record ids with 0 for null.
    std::vector<std::int32_t> elements_;
    std::size_t reached_ = 0;
    // Bytes copied for repeated uses of strings, added up over the whole second pass.
    std::size_t sharedBytes_ = 0;
};

}  // namespace

ReadResult ReadContainer(std::span<const std::uint8_t> bytes) { return Parser(bytes).Run(); }

}  // namespace persistence::save
