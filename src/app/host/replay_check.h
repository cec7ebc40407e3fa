#pragma once
// State checkpoints of a replay. While recording, every 60th frame writes the
// state hash and the parts of it that changed (state_hash.h) into the
// recording; while playing a file that carries checkpoints, each of its
// checkpoint frames compares the run with it and the first difference is
// reported once, on stdout and in the log:
//
//   replay diverged at frame 812 in Main:Player/Body (hash 0123abcd expected 4567ef01)
//
// Playback goes on after a divergence. Other frames cost one comparison.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"

namespace app {

class ReplayCheck {
public:
    static constexpr std::uint64_t kInterval = 60;

    // `input` plays the script and, when `record`, records.
    ReplayCheck(engine::input::InputSystem& input, bool record);

    // True when there is anything to do (recording, or checkpoints to meet).
    bool Active() const { return record_ || !input_.Script().Checkpoints().empty(); }
    // After every frame.
    void AfterFrame(const engine::Runtime& runtime);

    // The report line, "" while every checkpoint met so far matched.
    const std::string& Divergence() const { return divergence_; }
    int CheckpointsMatched() const { return matched_; }

private:
    void TakeParts(const engine::Runtime& runtime);
    void Compare(std::uint64_t frame, const engine::input::ReplayCheckpoint& expected);

    engine::input::InputSystem& input_;
    bool record_ = false;
    size_t next_ = 0;  // the next checkpoint of the script
    int matched_ = 0;
    std::uint64_t total_ = 0;
    engine::input::CheckpointParts recorded_, expected_;
    std::vector<engine::StateHashPart> runParts_;
    std::vector<engine::input::CheckpointPart> parts_;
    std::string divergence_;
};

}  // namespace app
