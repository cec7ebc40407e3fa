#pragma once
// Plays a replay: the events stamped with a frame are handed out at the start
// of that frame (late ones, for frames already past, at the next frame).
#include <cstdint>
#include <span>
#include <string>

#include "engine/input/replay_format.h"

namespace engine::input {

class ScriptedDevice {
public:
    static constexpr std::uint64_t kMaxReplayBytes = std::uint64_t{64} << 20;
    static constexpr size_t kMaxReplayLineBytes = 4096;

    // Reads and parses a replay file; false when it cannot be read or breaks
    // the limits above (a clear error; nothing is played). Bad lines are
    // logged, skipped and listed in Errors().
    bool LoadFile(const std::string& path);
    void SetScript(ReplayScript script);

    // The events due by `frame` that were not handed out yet.
    std::span<const ScriptedEvent> TakeDue(std::uint64_t frame);
    bool Finished() const { return next_ >= script_.events.size(); }
    bool Active() const { return !script_.events.empty(); }
    const std::vector<ReplayError>& Errors() const { return script_.errors; }
    // The recording's state checkpoints, in frame order (none in a hand-written file).
    const std::vector<ReplayCheckpoint>& Checkpoints() const { return script_.checkpoints; }

private:
    ReplayScript script_;
    size_t next_ = 0;
};

}  // namespace engine::input
