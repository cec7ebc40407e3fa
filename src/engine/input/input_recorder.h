#pragma once
// Writes every raw event the devices applied, stamped with its frame, in the
// replay format, and the state checkpoints the host hands it. The recording
// goes to a temporary beside the target, flushed after every frame that had
// events and after every checkpoint, and replaces the target only when it is
// closed (a crash-safe write: a device or other non-regular file at the
// target is refused, a symbolic link is written through). After a crash the
// temporary (FILE.tmp.PID.N) holds all but the frame in progress.
#include <cstdint>
#include <string>

#include "engine/base/files.h"
#include "engine/input/raw_event.h"
#include "engine/input/replay_format.h"

namespace engine::input {

class InputRecorder {
public:
    ~InputRecorder() { Close(); }
    bool Open(const std::string& path);  // creates the temporary; writes the header
    bool IsOpen() const { return file_.IsOpen(); }
    void Record(std::uint64_t frame, const RawEvent& e);
    void RecordCheckpoint(const ReplayCheckpoint& checkpoint);
    void EndFrame();  // writes what the frame recorded
    // Puts the recording in place. False when it, or any frame's write, failed.
    bool Close();

private:
    files::AtomicFile file_;
    std::string pendingText_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace engine::input
