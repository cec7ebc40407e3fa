/*
 * Compares a run with the checkpoints of the script it plays and, when recording, writes new ones.
 * AfterFrame drives both from one state hash per frame, and `next_` walks forward through the
 * checkpoints, so frames must arrive in rising order. The expected parts build up from deltas,
 * while `parts_` holds the run's own parts from the last time they were taken.
 */
#include "app/host/replay_check.h"

#include <cinttypes>
#include <cstdio>

#include "engine/base/log.h"

namespace app {

using engine::input::CheckpointPart;
using engine::input::ReplayCheckpoint;

ReplayCheck::ReplayCheck(engine::input::InputSystem& input, bool record) : input_(input), record_(record) {}

// Moves the keys out of `runParts_`, which is just the buffer for the next StateHash call. Parts
// keep the low 32 bits of their hash; the total keeps all 64.
void ReplayCheck::TakeParts(const engine::Runtime& runtime) {
    total_ = runtime.StateHash(&runParts_);
    parts_.resize(runParts_.size());
    for (size_t i = 0; i < runParts_.size(); ++i) {
        parts_[i].key = std::move(runParts_[i].key);
        parts_[i].hash = static_cast<std::uint32_t>(runParts_[i].hash);
    }
}

void ReplayCheck::AfterFrame(const engine::Runtime& runtime) {
    const std::uint64_t frame = runtime.frameCount();
    const auto& checkpoints = input_.Script().Checkpoints();
    // The expected parts are deltas: take in every checkpoint up to this
    // frame, also one whose frame this run never met (a frame dropped).
    while (next_ < checkpoints.size() && checkpoints[next_].frame < frame) expected_.Apply(checkpoints[next_++]);
    const bool check = next_ < checkpoints.size() && checkpoints[next_].frame == frame;
    const bool record = record_ && frame % kInterval == 0;
    if (!check && !record) return;

    // The parts (a key string an object) are only needed to record, or to
    // name what diverged; a matching checkpoint needs the total alone.
    if (record) TakeParts(runtime);
    else total_ = runtime.StateHash();
    if (check) {
        const ReplayCheckpoint& expected = checkpoints[next_++];
        expected_.Apply(expected);
        // After the first divergence nothing is compared any more, but the deltas above are still
        // applied.
        if (divergence_.empty()) {
            // When recording, the parts of this frame were taken above already.
            if (!record && total_ != expected.total) TakeParts(runtime);
            Compare(frame, expected);
        }
    }
    if (record) input_.RecordCheckpoint(recorded_.Record(frame, total_, parts_));
}

void ReplayCheck::Compare(std::uint64_t frame, const ReplayCheckpoint& expected) {
    if (total_ == expected.total) {
        ++matched_;
        return;
    }
    char line[160];
    engine::input::CheckpointParts::Difference d;
    // The totals can differ with no difference found among the parts; the report then shows the
    // totals.
    if (!expected_.FirstDifference(parts_, d)) {
        std::snprintf(line, sizeof line, "(state hash %016" PRIx64 " expected %016" PRIx64 ")", total_, expected.total);
        divergence_ = "replay diverged at frame " + std::to_string(frame) + " " + line;
    } else {
        if (d.inActual && d.inExpected)
            std::snprintf(line, sizeof line, " (hash %08" PRIx32 " expected %08" PRIx32 ")", d.actual, d.expected);
        else if (d.inActual)
            std::snprintf(line, sizeof line, " (not in the recording)");
        else
            std::snprintf(line, sizeof line, " (missing: the recording has it)");
        // The key is joined as a string, so a long one is not cut by the size of `line`.
        divergence_ = "replay diverged at frame " + std::to_string(frame) + " in " + d.key + line;
    }
    std::printf("%s\n", divergence_.c_str());
    std::fflush(stdout);
    engine::log::Warning(divergence_);
}

}  // namespace app
