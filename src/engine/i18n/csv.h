#pragma once
// RFC 4180 comma-separated values: quoted fields with doubled quotes, commas
// and line breaks inside quotes, CRLF or LF record ends, a leading UTF-8 byte
// order mark. A record that breaks the rules is reported and left out; the
// parse resumes on the next line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::i18n::csv {

struct Record {
    size_t line = 0;  // 1-based line where the record starts
    std::vector<std::string> fields;
};

struct Problem {
    size_t line = 0;  // 1-based line where the fault was found
    std::string reason;
};

struct Table {
    std::vector<Record> records;
    std::vector<Problem> problems;
};

// Line breaks inside quoted fields come out as "\n" whatever the file used.
Table Parse(std::string_view text);

}  // namespace engine::i18n::csv
