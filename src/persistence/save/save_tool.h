#pragma once
// The save-file command-line tool:
//   save dump FILE        print FILE's content in the canonical text form
//   save build TEXT OUT   write the text form TEXT as a save file OUT
// `args` are the words after the program name. Returns the exit code: 0 on
// success, 1 when a file cannot be read, parsed or written, 2 on bad usage;
// every failure is one line on `err`.
#include <ostream>
#include <string>
#include <vector>

namespace persistence::save {

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `save build`: writes the text form at `textPath` as a save file at
// `outPath`; 0 on success, 1 with one line on `err` otherwise.
int Build(const std::string& textPath, const std::string& outPath, std::ostream& err);

}  // namespace persistence::save
