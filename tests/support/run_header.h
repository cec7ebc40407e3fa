#pragma once
// Recorders write only the replay format's first line; a committed replay
// also names its run ("# run: OPTIONS"), so the recording bots put that (and
// any comment lines) right after the first line once the recording is closed.
// The tests that play a committed replay read those options back.
#include <string>
#include <vector>

#include "app/host/options.h"
#include "app/host/replay_header.h"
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

// The options `sprout --headless --state --replay PATH` runs a committed
// replay with (its header applied), in the data folder `dataDir`; an error
// text when the command line or the header is refused.
inline std::string ReplayRunOptions(const std::string& path, const std::string& dataDir, app::HostOptions& o) {
    std::string error;
    const std::vector<std::string> args = {"--headless", "--state", "--replay", path};
    if (!app::ParseOptions(args, o, error) || !app::ApplyReplayHeader(args, o, error)) return error.empty() ? "refused" : error;
    o.printState = true;
    o.gameData = "data";
    o.dataDir = dataDir;
    return {};
}

}  // namespace test_support
