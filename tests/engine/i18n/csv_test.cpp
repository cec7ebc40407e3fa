/*
 * Runs the CSV parser over a table of small texts and compares the records, their line numbers and
 * the reported problems. A broken record is left out of the rows and shows up only as a problem,
 * while parsing goes on at a later line.
 */
#include "engine/i18n/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace csv = engine::i18n::csv;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* name;
    std::string text;
    Rows rows;
    std::vector<size_t> rowLines;
    // Names the line of the fault, which may come after the start of its record. For a quote never
    // closed it is the opening line, and only that line is lost.
    std::vector<size_t> problemLines;
};

TEST(Csv, ParsesRfc4180AndReportsBrokenLines) {
    const std::vector<Case> cases = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}, {}},
        {"no final line end", "a,b", {{"a", "b"}}, {1}, {}},
        {"empty cells", "a,,\n,b,", {{"a", "", ""}, {"", "b", ""}}, {1, 2}, {}},
        {"quotes and commas", "k,\"a, \"\"b\"\"\",\"\"\n", {{"k", "a, \"b\"", ""}}, {1}, {}},
        {"line breaks inside quotes", "k,\"x\r\ny\ny\"\r\nk2,z\r\n", {{"k", "x\ny\ny"}, {"k2", "z"}}, {1, 4}, {}},
        {"byte order mark", "\xEF\xBB\xBFKey,English\n", {{"Key", "English"}}, {1}, {}},
        {"blank line", "a\n\nb", {{"a"}, {""}, {"b"}}, {1, 2, 3}, {}},
        {"text after a closing quote", "a,\"b\"x\nc,d", {{"c", "d"}}, {2}, {1}},
        {"quote inside a plain cell", "a,b\"c\nd,e", {{"d", "e"}}, {2}, {1}},
        {"quote never closed", "a,\"open\nb,c\nd,e", {{"b", "c"}, {"d", "e"}}, {2, 3}, {1}},
        {"fault on a later line of a record", "k,\"two\nlines\"!\nok,1", {{"ok", "1"}}, {3}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const csv::Table table = csv::Parse(c.text);
        Rows rows;
        std::vector<size_t> lines, problems;
        for (const auto& r : table.records) {
            rows.push_back(r.fields);
            lines.push_back(r.line);
        }
        for (const auto& p : table.problems) problems.push_back(p.line);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(lines, c.rowLines);
        EXPECT_EQ(problems, c.problemLines);
    }
}

}  // namespace
