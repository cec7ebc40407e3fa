#pragma once
// The save file's canonical text form, for reading saves and writing test
// saves by hand:
//
//   version 1
//   count 350
//   bools 2
//   bool "saved" True
//   bool "intro_seen" False
//   ints 1
//   int "hearts" 12
//   floats 1
//   float "speedrun_timer" 0x42790000 6.225e+01
//   strings 1
//   string "player_name" "Sprout"
//
// Strings are double-quoted with \" \\ \n \r \t and \xHH (control characters
// and bytes that are not UTF-8) escaped; everything else is plain UTF-8. A
// null string is `null`, a null array `bools null`, a null element `bool null`.
// A float shows its exact bits, then the shortest decimal that reads back to
// them; parsing trusts the bits and ignores the decimal.
#include <optional>
#include <string>
#include <string_view>

#include "persistence/save/save_records.h"

namespace persistence::save {

std::string DumpText(const DataContainer& container);

struct TextParseResult {
    std::optional<DataContainer> container;  // set on success
    std::string error;                       // on failure: "line N: why"
    int line = 0;                            // the failing line, 1-based

    bool ok() const { return container.has_value(); }
};

TextParseResult ParseText(std::string_view text);

// One string in the dump's quoted form (or `null`).
void AppendQuoted(std::string& out, const NullableString& s);
// The float part of a dump line: "0x42790000 6.225e+01".
void AppendFloat(std::string& out, float value);

}  // namespace persistence::save
