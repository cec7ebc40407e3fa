#include "engine/input/input_recorder.h"

#include "engine/base/log.h"
#include "engine/input/replay_format.h"

namespace engine::input {

bool InputRecorder::Open(const std::string& path) {
    Close();
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        log::Error("input: cannot write input recording '" + path + "'");
        out_ = std::ofstream();
        return false;
    }
    path_ = path;
    out_ << kReplayHeader << '\n';
    out_.flush();
    log::Info("input: recording to '" + path + "'");
    return true;
}

void InputRecorder::Record(std::uint64_t frame, const RawEvent& e) {
    if (!out_.is_open()) return;
    line_.clear();
    AppendReplayLine(line_, frame, e);
    line_ += '\n';
    out_ << line_;
    pending_ = true;
}

void InputRecorder::RecordCheckpoint(const ReplayCheckpoint& checkpoint) {
    if (!out_.is_open()) return;
    line_.clear();
    AppendCheckpointLine(line_, checkpoint);
    line_ += '\n';
    out_ << line_;
    pending_ = true;
    EndFrame();
}

void InputRecorder::EndFrame() {
    if (!pending_ || !out_.is_open()) return;
    out_.flush();
    pending_ = false;
    if (!out_) {
        log::Error("input: writing the input recording '" + path_ + "' failed; recording stopped");
        out_.close();
    }
}

void InputRecorder::Close() {
    if (!out_.is_open()) return;
    out_.flush();
    out_.close();
}

}  // namespace engine::input
