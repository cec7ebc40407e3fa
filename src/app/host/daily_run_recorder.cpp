/*
 * Records a session from its start so that a daily run in it can be replayed. The constructor
 * copies the starting files, begins an input journal and puts itself between the game and its
 * outside services and clock. Frames, answers and clock readings then gather in one record, until
 * the first daily score closes the journal, joins it to the record and writes the result. The
 * finished text is kept apart from the recorder, for the static lookups. The destructor takes the
 * hooks out again, so the recorder must outlive their use.
 */
#include "app/host/daily_run_recorder.h"

#include <unistd.h>

#include <filesystem>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "train/run/train_manager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

struct LastRecord {
    std::string text, board, path;
    int kills = 0;
};
// Shared by the whole process and kept after the recorder is gone; a new finished record replaces
// the old one.
LastRecord& Last() {
    static LastRecord last;
    return last;
}

// A board name as a file name: letters, digits and '_' only.
std::string FileNameFor(const std::string& board) {
    // Other characters are dropped, not replaced: "a/b.c" gives "abc". A name with nothing left
    // becomes "daily", and long ones are cut to 64 characters.
    std::string out;
    for (char c : board)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') out += c;
    return out.empty() ? std::string("daily") : out.substr(0, 64);
}

}  // namespace

// Every answer the daily challenge gets from outside goes into the record.
class DailyRunRecorder::RecordingServices final : public train::run::DailyServices {
public:
    RecordingServices(train::run::DailyServices& inner, DailyRecord& record) : inner_(inner), record_(record) {}

    std::string GetPlatform() override { return Note("platform", inner_.GetPlatform()); }
    // Noted as "1" or "0", and the game gets the same answer back.
    bool ConnectedToPlatform() override { return Note("connected", inner_.ConnectedToPlatform() ? "1" : "0") == "1"; }
    void RefreshLeaderboard(const std::string& name) override { inner_.RefreshLeaderboard(name); }
    std::string GetCurrentLeaderboardName() override { return Note("board", inner_.GetCurrentLeaderboardName()); }
    // Passed on without a note, because it returns no answer to replay.
    void SubmitScore(int value, std::function<void()> submitted) override { inner_.SubmitScore(value, std::move(submitted)); }
    bool StaticDataOffline() override { return Note("offline", inner_.StaticDataOffline() ? "1" : "0") == "1"; }
    std::string GetStaticData(std::string_view key, std::string_view fallback) override {
        return Note("static:" + std::string(key), inner_.GetStaticData(key, fallback));
    }
    void StartTimeRequest(const std::string& url) override { inner_.StartTimeRequest(url); }
    RequestState PollTimeRequest(std::string& out) override {
        const RequestState state = inner_.PollTimeRequest(out);
        // Polls that are still pending are left out, so the entry's frame is the one in which the
        // result reached the game.
        if (state != RequestState::Pending) Note("time", (state == RequestState::Done ? "done " : "failed ") + out);
        return state;
    }
    void ReleaseTimeRequest() override { inner_.ReleaseTimeRequest(); }

    train::run::DailyServices& inner() { return inner_; }

private:
    std::string Note(std::string key, std::string value) {
        // The frame number tells a replay when the answer was given. `value` is copied here
        // because it is also returned to the caller.
        record_.answers.push_back({engine::Time::frameCount(), std::move(key), value});
        return value;
    }
    train::run::DailyServices& inner_;
    DailyRecord& record_;
};

DailyRunRecorder::DailyRunRecorder(engine::input::InputSystem& input, std::string dataDir, std::string cloudDir,
                                   std::vector<std::string> runArgs, bool realClock)
    : input_(input), dataDir_(std::move(dataDir)), realClock_(realClock) {
    record_.runArgs = std::move(runArgs);
    record_.version = BuildVersion();
    record_.arch = BuildArch();
    record_.frameTimes.reserve(64);
    // The files the session starts from, as they are before anything loads.
    CaptureFile(dataDir_ + "/data.dat", "data.dat");
    CaptureFile(dataDir_ + "/prefs.json", "prefs.json");
    std::error_code ec;
    // Takes only the files directly inside the folder; subfolders are not entered.
    if (!cloudDir.empty() && fs::is_directory(cloudDir, ec))
        for (const auto& entry : fs::directory_iterator(cloudDir, ec))
            if (entry.is_regular_file(ec)) CaptureFile(entry.path().string(), "cloud/" + entry.path().filename().string());

    // The session's input goes to a journal of its own in the temporary
    // folder (a test may take the data folder away under a running game);
    // only a daily run's finished record goes to the data folder.
    static int sessions = 0;
    // The process id keeps two running games apart, and the counter keeps apart several recorders
    // in one process.
    sessionPath_ = (fs::temp_directory_path(ec) / ("sprout-session-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(++sessions) + ".txt"))
                       .string();
    // A recording already under way is left alone. In that case no hook is set, and `services_`
    // stays null, which the destructor checks.
    recording_ = !input_.IsRecording() && input_.StartRecording(sessionPath_);
    if (!recording_) return;

    // Remembered before the swap, for the wrapper to forward to and the destructor to put back.
    previousServices_ = &train::run::TrainManager::Services();
    services_ = std::make_unique<RecordingServices>(*previousServices_, record_);
    train::run::TrainManager::SetDailyServices(services_.get());
    train::run::TrainManager::SetDailyRunObserver(this);
    if (realClock_)
        engine::Clock::SetSource([this] {
            // Each reading is stored with its frame and handed on unchanged. The lambda holds
            // `this`, so the destructor has to replace the source.
            const std::uint64_t ticks = engine::Clock::RealLocalTicks();
            record_.clock.emplace_back(engine::Time::frameCount(), ticks);
            return ticks;
        });
}

DailyRunRecorder::~DailyRunRecorder() {
    // Still true only if no daily score came; after one, the recording has already been stopped.
    if (recording_) input_.StopRecording();  // a session without a daily score leaves nothing
    std::error_code ec;
    if (!sessionPath_.empty()) fs::remove(sessionPath_, ec);
    if (!services_) return;
    // Puts the old services back only if the wrapper is still the one in place, so a later
    // replacement is not undone. The game's own services are restored by passing null.
    if (&train::run::TrainManager::Services() == services_.get())
        train::run::TrainManager::SetDailyServices(previousServices_ == &train::run::GameDailyServices() ? nullptr
                                                                                                        : previousServices_);
    train::run::TrainManager::SetDailyRunObserver(nullptr);
    if (realClock_) engine::Clock::SetSource(&engine::Clock::RealLocalTicks);
}

void DailyRunRecorder::CaptureFile(const std::string& path, const std::string& name) {
    std::error_code ec;
    // A missing file is simply left out of the record, as on a first start.
    if (!fs::is_regular_file(path, ec)) return;
    // The save and the preferences are small; anything huge is no file of ours.
    if (fs::file_size(path, ec) > (8u << 20)) return;
    if (auto bytes = engine::files::ReadText(path)) record_.files.push_back({name, std::move(*bytes)});
}

void DailyRunRecorder::BeforeFrame(double dt) {
    if (!recording_) return;
    // The comparison is exact on purpose, since a replay needs the same steps. Three frames of
    // 1/60 and one of 1/30 give (1/60, 3) and (1/30, 1); a later return to 1/60 starts a new
    // entry, which keeps the order.
    if (!record_.frameTimes.empty() && record_.frameTimes.back().first == dt)
        ++record_.frameTimes.back().second;
    else
        record_.frameTimes.emplace_back(dt, 1);
}

void DailyRunRecorder::OnDailyRunStarted(const std::string& board, std::int32_t seed) {
    record_.board = board;
    record_.seed = seed;
    // Asked through inner(), so the recorder's own question doesn't show up among the game's
    // answers.
    if (services_) record_.platform = services_->inner().GetPlatform();
}

void DailyRunRecorder::OnDailyScore(const std::string& board, int loop, int car, int kills) {
    // Only the first daily score of a session gets a record; later ones stop here.
    if (!recording_) return;
    recording_ = false;  // the session's record ends with the run's score
    if (!input_.StopRecording()) {
        engine::log::Warning("daily run: the session's input could not be recorded; the score goes without its record");
        return;
    }
    auto events = engine::files::ReadText(sessionPath_);
    std::error_code ec;
    // The journal goes whether or not it could be read.
    fs::remove(sessionPath_, ec);
    if (!events) {
        engine::log::Warning("daily run: cannot read \"" + sessionPath_ + "\"; the score goes without its record");
        return;
    }
    // Works on a copy, as the wrapper keeps its reference to `record_` and may still add answers.
    DailyRecord record = record_;
    record.board = board;
    record.loop = loop;
    record.car = car;
    record.kills = kills;
    // The recorder's own header line is the record's first line already.
    const std::string_view text = *events;
    // A journal without a line break holds nothing after its header, so the events are empty.
    const size_t firstLine = text.find('\n');
    record.events = firstLine == std::string_view::npos ? std::string() : std::string(text.substr(firstLine + 1));
    LastRecord& last = Last();
    // Stored before the file is written, so the text can still be fetched if the disk fails; only
    // the path is cleared then.
    last.text = WriteDailyRecord(record);
    last.board = board;
    last.kills = kills;
    engine::files::MakeDirs(dataDir_ + "/daily");
    // Named by board alone, so a new record for the same board replaces the file.
    last.path = dataDir_ + "/daily/" + FileNameFor(board) + ".txt";
    std::string error;
    if (!engine::files::WriteAtomic(last.path, std::string_view(last.text), &error)) {
        engine::log::Warning("daily run: cannot write \"" + last.path + "\": " + error);
        last.path.clear();
    } else {
        engine::log::Info("daily run: recorded in \"" + last.path + "\"");
    }
}

std::string DailyRunRecorder::CurrentRecordText() { return Last().text; }

std::string DailyRunRecorder::RecordFor(const std::string& board, int value) {
    const LastRecord& last = Last();
    // Both board and kills must match the last record; otherwise the result is empty, so a score
    // is never paired with another run's record.
    return last.board == board && last.kills == value ? last.text : std::string();
}

std::string DailyRunRecorder::CurrentRecordPath() { return Last().path; }

}  // namespace app
