#pragma once
// Recorders write only the replay format's first line; a committed replay
// also names its run ("# run: OPTIONS"), so the recording bots put that (and
// any comment lines) right after the first line once the recording is closed.
#include <string>

#include "engine/base/files.h"

namespace test_support {

// `lines` ends with a newline; false when the file cannot be read or written.
inline bool InsertRunHeader(const std::string& path, const std::string& lines) {
    std::string text = engine::files::ReadText(path).value_or("");
    if (text.empty()) return false;
    const size_t afterFirst = text.find('\n');
    text.insert(afterFirst == std::string::npos ? text.size() : afterFirst + 1, lines);
    return engine::files::WriteAtomic(path, text);
}

}  // namespace test_support
