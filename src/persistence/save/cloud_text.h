#pragma once
// The cloud copy of the save container: compact JSON with the members in
// this order: "version", "count", "bools", "ints", "floats", "strings", each
// list an array of {"name", "value"} objects.
//
// Written as pure ASCII: every character outside ASCII is a \uXXXX escape
// (a pair for those beyond U+FFFF), so any name or value survives the trip
// and pure-ASCII data gives the same bytes as older copies.
//
// The cloud is outside input: a read refuses more than kMaxCloudBytes, text
// that does not parse, a member of the wrong type and a record whose name
// already occurred in its list (the first one stays). A copy older than the
// caller's data version is refused too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/save/save_records.h"

namespace persistence::save {

inline constexpr std::size_t kMaxCloudBytes = std::size_t{4} << 20;  // far above any real save

// Appends the container's text to `out` (cleared first).
void WriteCloudText(const DataContainer& container, std::string& out);

struct CloudReadResult {
    std::optional<DataContainer> container;  // none: refused (see error)
    std::string error;
    int droppedDuplicates = 0;
    bool ok() const { return container.has_value(); }
};
// `minVersion`: copies of an older data version are refused.
CloudReadResult ReadCloudText(const std::vector<std::uint8_t>& bytes, std::int32_t minVersion);

}  // namespace persistence::save
