/*
 * Loads a replay into memory and hands out its events frame by frame. LoadFile reads and checks
 * the file, ParseReplay turns it into a script, and SetScript installs that and rewinds; TakeDue
 * then moves next_ forward through the events.
 */
#include "engine/input/scripted_device.h"

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::input {

bool ScriptedDevice::LoadFile(const std::string& path) {
    // A replay is a few thousand short lines; the limits keep a wrong path
    // (a device, an endless pipe) from filling memory.
    files::ReadOptions options;
    options.maxBytes = kMaxReplayBytes;
    options.regularOnly = false;  // a pipe (--input <(...)) is fine
    files::ReadResult file = files::Read(path, options);
    if (!file.ok()) {
        log::Error("input: cannot read replay file '" + path + "': " +
                   (file.status == files::ReadResult::Status::TooLarge
                        ? "it is over " + std::to_string(kMaxReplayBytes >> 20) + " MiB"
                        : file.error));
        // Drops any script loaded earlier, so a failed load leaves nothing to play.
        SetScript({});
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    size_t lineStart = 0, lineNumber = 1;
    while (lineStart <= text.size()) {
        size_t end = text.find('\n', lineStart);
        if (end == std::string_view::npos) end = text.size();
        // One overlong line rejects the whole file before parsing, unlike a malformed line, which
        // is only skipped.
        if (end - lineStart > kMaxReplayLineBytes) {
            log::Error("input: cannot read replay file '" + path + "': line " + std::to_string(lineNumber) +
                       " is longer than " + std::to_string(kMaxReplayLineBytes) + " bytes");
            SetScript({});
            return false;
        }
        lineStart = end + 1;
        ++lineNumber;
    }
    SetScript(ParseReplay(text, path));
    log::Info("input: replay '" + path + "': " + std::to_string(script_.events.size()) + " events, " +
              std::to_string(script_.checkpoints.size()) + " checkpoints, " +
              std::to_string(script_.errors.size()) + " bad lines skipped");
    return true;
}

void ScriptedDevice::SetScript(ReplayScript script) {
    script_ = std::move(script);
    next_ = 0;
}

// Relies on events sorted by frame. With events at 3, 3 and 7, TakeDue(5) gives two, TakeDue(6)
// none and TakeDue(7) the last. The span points into script_, so it is good only until the next
// SetScript or LoadFile.
std::span<const ScriptedEvent> ScriptedDevice::TakeDue(std::uint64_t frame) {
    size_t begin = next_;
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) ++next_;
    return {script_.events.data() + begin, next_ - begin};
}

}  // namespace engine::input
