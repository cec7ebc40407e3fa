#pragma once
// Writes every raw event the devices applied, stamped with its frame, in the
// replay format, and the state checkpoints the host hands it. The file is
// flushed after every frame that had events and after every checkpoint, so a
// crash loses at most the frame in progress.
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/input/raw_event.h"
#include "engine/input/replay_format.h"

namespace engine::input {

class InputRecorder {
public:
    ~InputRecorder() { Close(); }
    bool Open(const std::string& path);  // creates or truncates; writes the header
    bool IsOpen() const { return out_.is_open(); }
    void Record(std::uint64_t frame, const RawEvent& e);
    void RecordCheckpoint(const ReplayCheckpoint& checkpoint);
    void EndFrame();  // flushes what the frame wrote
    void Close();

private:
    std::ofstream out_;
    std::string line_;
    std::string path_;
    bool pending_ = false;
};

}  // namespace engine::input
