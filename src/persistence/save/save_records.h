#pragma once
// The save file's records: one flat set of named values of four kinds, held
// in a DataContainer. Strings, arrays and array elements may each be null,
// because a save file can hold nulls in any of those places and a read must
// keep them so that nothing is silently changed.
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace persistence::save {

// A string that may be null (distinct from the empty string).
using NullableString = std::optional<std::string>;

struct DataBool {
    NullableString name;
    bool value = false;

    DataBool() = default;
    DataBool(NullableString name, bool value) : name(std::move(name)), value(value) {}
    bool operator==(const DataBool&) const = default;
};

struct DataInt {
    NullableString name;
    std::int32_t value = 0;

    DataInt() = default;
    DataInt(NullableString name, std::int32_t value) : name(std::move(name)), value(value) {}
    bool operator==(const DataInt&) const = default;
};

struct DataFloat {
    NullableString name;
    float value = 0.0f;

    DataFloat() = default;
    DataFloat(NullableString name, float value) : name(std::move(name)), value(value) {}
    // Compares the exact bits: a stored NaN equals itself and -0 differs from 0,
    // which is what "the same save content" means.
    bool operator==(const DataFloat& other) const {
        return name == other.name &&
               std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(other.value);
    }
};

struct DataString {
    NullableString name;
    NullableString value;

    DataString() = default;
    DataString(NullableString name, NullableString value)
        : name(std::move(name)), value(std::move(value)) {}
    bool operator==(const DataString&) const = default;
};

// One array of records as stored: elements may be null.
template <typename Record>
using RecordArray = std::vector<std::optional<Record>>;

// The unit that is written to and read from the save file. A new container
// has version 0, count 0 and four empty (not null) arrays.
struct DataContainer {
    std::int32_t version = 0;
    std::int32_t count = 0;
    std::optional<RecordArray<DataBool>> bools = RecordArray<DataBool>{};
    std::optional<RecordArray<DataInt>> ints = RecordArray<DataInt>{};
    std::optional<RecordArray<DataFloat>> floats = RecordArray<DataFloat>{};
    std::optional<RecordArray<DataString>> strings = RecordArray<DataString>{};

    bool operator==(const DataContainer&) const = default;
};

}  // namespace persistence::save
