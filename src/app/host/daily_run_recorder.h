#pragma once
// The record of the daily run: from the game's start the host keeps what a
// replay needs (the input, every frame's time step, the files of the data
// folder the session started from, the wall clock's readings and every
// answer of the world outside that the daily challenge asked for); when a
// daily run's score is posted the record is written to the data folder
// (daily/BOARD.txt) and kept for the leaderboard backend to post with the
// score. `sprout verify-run FILE` plays it again (verify_run.h); the format
// is daily_record.h, the whole story docs/daily.md.
#include <cstdint>
#include <memory>
#include <string>

#include "app/host/daily_record.h"
#include "train/run/daily_services.h"

namespace engine::input {
class InputSystem;
}

namespace app {

class DailyRunRecorder : public train::run::DailyRunObserver {
public:
    // Starts recording the session into `dataDir`/daily/. `runArgs` are the
    // boot options that shape the run (scene, seed, ...). With `realClock`
    // the wall clock's readings are written down too.
    DailyRunRecorder(engine::input::InputSystem& input, std::string dataDir, std::string cloudDir,
                     std::vector<std::string> runArgs, bool realClock);
    ~DailyRunRecorder() override;
    DailyRunRecorder(const DailyRunRecorder&) = delete;
    DailyRunRecorder& operator=(const DailyRunRecorder&) = delete;

    // False when the session's input could not be recorded (no record then).
    bool Recording() const { return recording_; }
    // The host, before every frame, with that frame's time step.
    void BeforeFrame(double dt);

    // The record of the last daily run whose score was posted in this
    // process, "" when none.
    static std::string CurrentRecordText();
    // The same, only when it is the record of that board and score (what a
    // leaderboard backend posts as the score's evidence); "" otherwise.
    static std::string RecordFor(const std::string& board, int value);
    // Where the last record was written, "" when none.
    static std::string CurrentRecordPath();

    void OnDailyRunStarted(const std::string& board, std::int32_t seed) override;
    void OnDailyScore(const std::string& board, int loop, int car, int kills) override;

private:
    class RecordingServices;
    void CaptureFile(const std::string& path, const std::string& name);

    engine::input::InputSystem& input_;
    std::string dataDir_, sessionPath_;
    DailyRecord record_;
    std::unique_ptr<RecordingServices> services_;
    train::run::DailyServices* previousServices_ = nullptr;
    bool recording_ = false;
    bool realClock_ = false;
};

namespace host {
using app::DailyRunRecorder;
}  // namespace host

}  // namespace app
