/*
 * Supplies raw bytes to the codec tests: files from the fixture folder, copies patched by Splice,
 * and streams put together by Stream. Each appending call on a Stream adds to one byte vector and
 * returns the stream, so the order of calls is the order in the file. Ids, counts and lengths go
 * out unchecked, which lets a test write malformed input on purpose. ContainerClass, RecordClass,
 * ClassWithId and Array stop before their values, which the caller must append next.
 */
#pragma once
// Builds save-file byte streams by hand, for the forms our writer does not
// produce and for damaged files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace persistence::save::test {

// The path is relative, so the tests must run from the folder that contains tests/. A file that
// cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> LoadFixture(const std::string& name) {
    std::ifstream in("tests/fixtures/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string LoadFixtureText(const std::string& name) {
    std::ifstream in("tests/fixtures/nrbf/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces `remove` bytes at `at` by `insert`.
inline std::vector<std::uint8_t> Splice(std::vector<std::uint8_t> bytes, std::size_t at, std::size_t remove,
                                        std::initializer_list<std::uint8_t> insert) {
    // The removed range must not pass the end. Removing 0 bytes makes this a plain insertion, and
    // at may then equal the size to append.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + remove));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert);
    return bytes;
}

class Stream {
public:
    Stream& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    Stream& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Text(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // Seven bits go out per byte, lowest first, and the top bit says that more follow: 300
        // becomes AC 02.
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }

    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& Library(std::int32_t id = 2) {
        return U8(12).I32(id).Text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
    // The container's class record, up to its values; `lib` for every type.
    Stream& ContainerClass(std::int32_t id = 1, std::int32_t lib = 2) {
        U8(5).I32(id).Text("DataContainer").I32(6);
        for (auto m : {"version", "count", "bools", "ints", "floats", "strings"}) Text(m);
        // The kinds of all six members come first, then the details in member order: Int32 twice,
        // then a class name and library id for each array.
        U8(0).U8(0).U8(4).U8(4).U8(4).U8(4).U8(8).U8(8);
        for (auto t : {"DataBool[]", "DataInt[]", "DataFloat[]", "DataString[]"}) Text(t).I32(lib);
        return I32(lib);
    }
    // A record class record. valueType: 1 Boolean, 8 Int32, 11 Single, 0 = String.
    Stream& RecordClass(std::int32_t id, std::string_view name, std::uint8_t valueType, std::int32_t lib = 2) {
        U8(5).I32(id).Text(name).I32(2).Text("name").Text("value");
        // A String member has no detail byte, unlike a primitive one, so the library id directly
        // follows the two kinds.
        if (valueType == 0) return U8(1).U8(1).I32(lib);
        return U8(1).U8(0).U8(valueType).I32(lib);
    }
    Stream& ClassWithId(std::int32_t id, std::int32_t metadata) { return U8(1).I32(id).I32(metadata); }
    Stream& Array(std::int32_t id, std::string_view elementClass, std::int32_t length, std::int32_t lib = 2) {
        return U8(7).I32(id).U8(0).I32(1).I32(length).U8(4).Text(elementClass).I32(lib);
    }
    Stream& String(std::int32_t id, std::string_view s) { return U8(6).I32(id).Text(s); }
    Stream& Ref(std::int32_t id) { return U8(9).I32(id); }
    Stream& Null() { return U8(10); }
    Stream& End() { return U8(11); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace persistence::save::test
