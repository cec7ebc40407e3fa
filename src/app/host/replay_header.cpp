/*
 * Reads the run options and the save text named in a replay's leading comment lines and merges
 * them with the command line. ApplyReplayHeader parses the header's words first and the command
 * line second into one fresh HostOptions, which replaces the caller's once all has succeeded.
 */
#include "app/host/replay_header.h"

#include <filesystem>
#include <fstream>

#include "engine/base/utf8.h"

namespace app {

namespace {

// The rest of a longer line is still read up to its end, but dropped, so the next line starts in
// the right place.
constexpr size_t kMaxHeaderLine = 4096;

// Whitespace-separated words; "double quotes" keep spaces inside a word.
bool SplitWords(const std::string& text, std::vector<std::string>& out) {
    // `--scene "My Map"` gives the two words --scene and My Map. An opening quote sets `inWord`,
    // so "" yields an empty word instead of none.
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) return false;
    if (inWord) out.push_back(word);
    return true;
}

std::string Trimmed(const std::string& s) { return std::string(engine::utf8::Trim(s)); }

}  // namespace

bool ReadReplayHeader(const std::string& replayFile, ReplayHeader& out, std::string& error) {
    std::ifstream in(replayFile, std::ios::binary);
    if (!in) {
        error = "cannot read the replay \"" + replayFile + "\"";
        return false;
    }
    out = {};
    std::string line;
    // Only the leading comment block: the header never sits among the events.
    while (in.good() && in.peek() == '#') {
        line.clear();
        char c;
        while (in.get(c) && c != '\n')
            if (line.size() < kMaxHeaderLine) line += c;
        std::string body = Trimmed(line.substr(1));
        if (body.rfind("run:", 0) == 0) {
            out.runArgs.clear();
            if (!SplitWords(Trimmed(body.substr(4)), out.runArgs)) {
                error = "the replay's \"# run:\" line has an unclosed quote";
                return false;
            }
        } else if (body.rfind("save:", 0) == 0) {
            // The path is taken from the replay's folder: "../s.txt" in "runs/a.txt" becomes
            // "s.txt".
            std::string file = Trimmed(body.substr(5));
            if (!file.empty())
                out.saveText = (std::filesystem::path(replayFile).parent_path() / file).lexically_normal().string();
        }
    }
    return true;
}

bool ApplyReplayHeader(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    const std::string replay = options.replayFile;
    ReplayHeader header;
    if (!ReadReplayHeader(replay, header, error)) return false;
    // The replay itself becomes the input further down, so its own line may not choose files to
    // play or record.
    for (const std::string& a : header.runArgs)
        if (a == "--replay" || a == "--record" || a == "--input") {
            error = "the replay's \"# run:\" line may not name " + a;
            return false;
        }
    HostOptions combined;
    if (!ParseOptions(header.runArgs, combined, error)) {
        error = "the replay's \"# run:\" line: " + error;
        return false;
    }
    // Second on the same struct, which is what lets the command line win.
    if (!ParseOptions(args, combined, error)) return false;
    // An --input given on the command line is kept.
    if (combined.inputFile.empty()) combined.inputFile = replay;
    combined.saveText = header.saveText;
    options = std::move(combined);
    return true;
}

}  // namespace app
