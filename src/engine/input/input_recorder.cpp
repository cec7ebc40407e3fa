/*
 * Collects replay lines in pendingText_ and hands them to the file in one write per EndFrame.
 * failed_ stays set until the next Open, so Close still reports a write that failed many frames
 * earlier.
 */
#include "engine/input/input_recorder.h"

#include "engine/base/log.h"
#include "engine/input/replay_format.h"

namespace engine::input {

bool InputRecorder::Open(const std::string& path) {
    // Finishes an earlier recording first. Its failure must not count against the new one, so
    // failed_ is cleared after this call, not before.
    Close();
    failed_ = false;
    std::string error;
    if (!file_.Open(path, &error)) {
        log::Error("input: cannot write input recording '" + path + "': " + error);
        failed_ = true;
        return false;
    }
    path_ = path;
    pendingText_ = std::string(kReplayHeader) + '\n';
    EndFrame();
    if (!IsOpen()) return false;
    log::Info("input: recording to '" + path + "'");
    return true;
}

void InputRecorder::Record(std::uint64_t frame, const RawEvent& e) {
    if (!IsOpen()) return;
    AppendReplayLine(pendingText_, frame, e);
    pendingText_ += '\n';
}

void InputRecorder::RecordCheckpoint(const ReplayCheckpoint& checkpoint) {
    if (!IsOpen()) return;
    AppendCheckpointLine(pendingText_, checkpoint);
    pendingText_ += '\n';
    // Also writes event lines still pending, which keep their place ahead of the checkpoint.
    EndFrame();
}

void InputRecorder::EndFrame() {
    if (pendingText_.empty() || !IsOpen()) return;
    std::string error;
    if (!file_.Write(pendingText_.data(), pendingText_.size(), &error)) {
        log::Error("input: writing the input recording '" + path_ + "' failed (" + error + "); recording stopped");
        failed_ = true;
    }
    // Dropped even when the write failed, so the same lines are not written again.
    pendingText_.clear();
}

bool InputRecorder::Close() {
    if (!IsOpen()) return !failed_;
    EndFrame();
    std::string error;
    if (IsOpen() && !file_.Commit(&error)) {
        log::Error("input: the input recording '" + path_ + "' could not be put in place: " + error);
        failed_ = true;
    }
    file_.Abort();
    return !failed_;
}

}  // namespace engine::input
