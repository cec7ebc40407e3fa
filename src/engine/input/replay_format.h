#pragma once
// The replay file: one frame-stamped raw event per line (see
// docs/input-replay.md), and the state checkpoints of a recording, on lines
// that begin "#check" so that readers which know only events skip them as
// comments. A checkpoint with many parts goes on over "#check+" lines, so no
// line grows past what the replay reader accepts. Parsing never throws: a bad line is reported with its number,
// logged and skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/raw_event.h"

namespace engine::input {

inline constexpr std::string_view kReplayHeader = "# sprout input v1";
inline constexpr std::string_view kCheckpointMark = "#check";
inline constexpr std::string_view kCheckpointMoreMark = "#check+";
// A checkpoint's lines stay shorter than this; the rest goes on "#check+" lines.
inline constexpr size_t kCheckpointLineBytes = 2048;

struct ScriptedEvent {
    std::uint64_t frame = 0;
    RawEvent event;
    bool operator==(const ScriptedEvent&) const = default;
};

struct ReplayError {
    int line = 0;  // 1-based
    std::string message;
};

// One part of the state at a checkpoint: an object's path (or "~random"...)
// and the low 32 bits of its hash.
struct CheckpointPart {
    std::string key;
    std::uint32_t hash = 0;
    bool operator==(const CheckpointPart&) const = default;
};

// "#check FRAME TOTAL KEY=HASH... -KEY...": the whole state hash after frame
// FRAME, then the parts that changed since the file's previous checkpoint and
// the keys that are gone since (the first checkpoint lists every part).
struct ReplayCheckpoint {
    std::uint64_t frame = 0;
    std::uint64_t total = 0;
    std::vector<CheckpointPart> changed;  // in the run's walk order
    std::vector<std::string> removed;
    bool operator==(const ReplayCheckpoint&) const = default;
};

struct ReplayScript {
    std::vector<ScriptedEvent> events;  // frames non-decreasing
    std::vector<ReplayCheckpoint> checkpoints;  // frames increasing
    std::vector<ReplayError> errors;
};

// Every part's hash as of the latest checkpoint applied: what a recording
// writes its deltas against and what playback compares a run with.
class CheckpointParts {
public:
    // Recording: the checkpoint for `parts` (the run's whole list, walk order),
    // as a delta against the state so far; then that becomes the state.
    ReplayCheckpoint Record(std::uint64_t frame, std::uint64_t total, const std::vector<CheckpointPart>& parts);
    // Playback: takes in the next checkpoint of the file.
    void Apply(const ReplayCheckpoint& checkpoint);

    // The first part of `actual` (walk order) that differs from the state, or
    // else a part the state has and `actual` lacks; false when all agree.
    struct Difference {
        std::string key;
        bool inActual = false, inExpected = false;
        std::uint32_t actual = 0, expected = 0;
    };
    bool FirstDifference(const std::vector<CheckpointPart>& actual, Difference& out) const;

    size_t size() const { return hashes_.size(); }

private:
    std::unordered_map<std::string, std::uint32_t> hashes_;
};

// `sourceName` only labels the log lines ("replay.txt:12: unknown key 'Zz'").
ReplayScript ParseReplay(std::string_view text, std::string_view sourceName = "input replay");

// The line for one event, without the trailing newline: "12 key down Z".
void AppendReplayLine(std::string& out, std::uint64_t frame, const RawEvent& event);
std::string FormatReplay(const std::vector<ScriptedEvent>& events);  // header + one line each
// The checkpoint's lines ("#check ..." and, for a long one, "#check+ ..."
// lines), without the trailing newline.
void AppendCheckpointLine(std::string& out, const ReplayCheckpoint& checkpoint);

}  // namespace engine::input
