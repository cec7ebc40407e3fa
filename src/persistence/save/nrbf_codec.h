#pragma once
// The save file's binary form: one DataContainer object graph in the .NET
// Remoting Binary Format, the format of .NET's BinaryFormatter, so that files
// move between this game and the original one unchanged.
//
// The writer lays the graph out the way BinaryFormatter does (record order,
// object numbering, ClassWithId for repeated classes, null runs), so the same
// content gives the same bytes. Every string is written as its own object,
// except that all empty strings are one shared object, as in .NET.
//
// The reader accepts every form BinaryFormatter may use for these classes
// (shared strings and records through MemberReference, forward references,
// null runs, inline records, ClassWithMembersAndTypes or ClassWithId) and
// refuses anything else with a reason and an offset; it never allocates more
// than the file can justify.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/save/save_records.h"

namespace persistence::save {

// The library record names the module that holds the save classes; this is
// the name the original game's classes live in.
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Limits that keep a damaged file from costing memory. No genuine save comes
// near them: a save holds hundreds of records.
inline constexpr std::size_t kMaxSaveElements = std::size_t{1} << 20;  // over all four arrays
inline constexpr std::size_t kMaxSharedStringBytes = std::size_t{16} << 20;

std::vector<std::uint8_t> WriteContainer(const DataContainer& container);
// Same, into a caller's buffer (cleared first) so repeated saves reuse it.
void WriteContainer(const DataContainer& container, std::vector<std::uint8_t>& out);

struct ReadResult {
    std::optional<DataContainer> container;  // set on success
    std::string error;                       // on failure: "offset N: why"
    std::size_t errorOffset = 0;

    bool ok() const { return container.has_value(); }
};

ReadResult ReadContainer(std::span<const std::uint8_t> bytes);

}  // namespace persistence::save
