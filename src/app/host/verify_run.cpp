/*
 * Plays a recorded daily run again in a throwaway data folder and tells whether it ends as the
 * record claims. VerifyDailyRun checks the record, unpacks its files, replaces the online services
 * and the wall clock with the recorded answers, steps the game through the recorded frame times,
 * and then reads the result from the TrainManager. RunVerifyRun wraps this as a command and turns
 * the outcome into an exit code. The services and the clock hand out their answers in recorded
 * order, so the replay has to ask the same questions in the same order.
 */
#include "app/host/verify_run.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "app/host/daily_record.h"
#include "app/host/game_host.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "persistence/save/read_write_save_manager.h"
#include "train/run/train_manager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxRecordBytes = 64u << 20;             // the replay reader's own limit
// 2,592,000 frames at 60 a second; it bounds how long a record can keep the stepping loop busy.
constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 12;        // twelve hours of play

// The world outside, answering as it did when the run was recorded.
class ReplayedServices final : public train::run::DailyServices {
public:
    // Keeps a reference, so the record must outlive this object.
    explicit ReplayedServices(const std::vector<DailyRecord::Answer>& answers) : answers_(answers) {}

    std::string GetPlatform() override { return Take("platform"); }
    bool ConnectedToPlatform() override { return Take("connected") == "1"; }
    void RefreshLeaderboard(const std::string&) override {}
    std::string GetCurrentLeaderboardName() override { return Take("board"); }
    void SubmitScore(int, std::function<void()>) override { posted_ = true; }
    // Without a matching answer the run is told that it is offline.
    bool StaticDataOffline() override { return Take("offline", "1") == "1"; }
    std::string GetStaticData(std::string_view key, std::string_view fallback) override {
        // The key is part of the question, so asking for another key at this point counts as a
        // mismatch.
        return Take("static:" + std::string(key), std::string(fallback));
    }
    void StartTimeRequest(const std::string&) override {}
    RequestState PollTimeRequest(std::string& out) override {
        // The answer lands in the frame it landed in when recorded.
        if (next_ < answers_.size() && answers_[next_].key == "time" && engine::Time::frameCount() < answers_[next_].frame)
            return RequestState::Pending;
        // "done 123" gives Done with "123", and "failed timeout" gives Failed with "timeout". The
        // min keeps substr from throwing on a text shorter than its prefix, such as a bare
        // "failed".
        const std::string v = Take("time", "failed no answer in the record");
        const bool done = v.rfind("done ", 0) == 0;
        out = v.substr(std::min<size_t>(v.size(), done ? 5 : 7));
        return done ? RequestState::Done : RequestState::Failed;
    }
    void ReleaseTimeRequest() override {}

    const std::string& Mismatch() const { return mismatch_; }

private:
    // Hands out the next answer if it belongs to this question. Otherwise the cursor stays where
    // it is and the caller gets the fallback, so the run can go on. Only the first mismatch is
    // kept, since later ones may just follow from it; VerifyDailyRun reads it at the end.
    std::string Take(const std::string& key, std::string fallback = {}) {
        if (next_ < answers_.size() && answers_[next_].key == key) return answers_[next_++].value;
        if (mismatch_.empty())
            mismatch_ = "at frame " + std::to_string(engine::Time::frameCount()) + " the run asked for \"" + key +
                        "\" where the record has " +
                        (next_ < answers_.size() ? "\"" + answers_[next_].key + "\"" : std::string("nothing more"));
        return fallback;
    }
    const std::vector<DailyRecord::Answer>& answers_;
    size_t next_ = 0;
    std::string mismatch_;
    bool posted_ = false;
};

// The boot options a record may carry: only those that shape the run. A
// record is outside input, so it names no file, folder or address.
bool RunOptions(const std::vector<std::string>& args, HostOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--scene" && i + 1 < args.size()) {
            o.scene = args[++i];
        } else if (a == "--seed" && i + 1 < args.size()) {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(args[++i].c_str(), &end, 10);
            // `*end` catches anything after the digits. The range is checked before the cast
            // below, which would turn 4294967296 into 0.
            if (!end || *end || v > std::numeric_limits<std::uint32_t>::max()) {
                error = "a bad --seed in the record";
                return false;
            }
            o.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--sign-in-fails") {
            o.signInFails = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else {
            // Also reached by --scene or --seed as the last word, with no value after it.
            error = "the record's run options hold \"" + a + "\", which a daily record may not";
            return false;
        }
    }
    return true;
}

// "data.dat", "prefs.json" or "cloud/NAME" with a plain NAME; else "".
std::string FilePlace(const std::string& name, const std::string& dataDir, const std::string& cloudDir) {
    // With "cloud/slot1.dat" the result is slot1.dat in the cloud folder. "cloud/../x" fails on
    // its leading dot and "cloud/a/b" on the slash, so a name cannot lead out of the two folders.
    // The caller takes "" as a refusal.
    if (name == "data.dat" || name == "prefs.json") return dataDir + "/" + name;
    if (name.rfind("cloud/", 0) != 0) return {};
    const std::string file = name.substr(6);
    if (file.empty() || file.size() > 128 || file[0] == '.') return {};
    for (char c : file)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return {};
    return cloudDir + "/" + file;
}

// Makes a new folder and removes it with its contents at the end of the scope. mkdtemp writes the
// final name into `pattern` itself; when it fails, `path` stays empty, which the user of this type
// must check. The error codes keep the file system calls from throwing, which matters most in the
// destructor.
struct TempFolder {
    std::string path;
    TempFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "sprout-verify-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Installs the replayed world for the life of the verification.
struct ServicesScope {
    // The manager is given a bare pointer. A scope declared after the services it installs is
    // destroyed before them, so the pointer is cleared while they still exist.
    explicit ServicesScope(train::run::DailyServices* s) { train::run::TrainManager::SetDailyServices(s); }
    ~ServicesScope() { train::run::TrainManager::SetDailyServices(nullptr); }
};

}  // namespace

// Each early return sets a reason. The checks run from cheap to costly, and no game is started
// until the record, its options and its files have been accepted.
VerifyRunResult VerifyDailyRun(const std::string& file, const std::string& gameData) {
    VerifyRunResult result;
    std::error_code ec;
    // The size is checked before the text is read into memory. If it cannot be found out,
    // file_size returns the largest value, which fails the same test.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxRecordBytes) {
        result.reason = "cannot read \"" + file + "\" (missing, not a file, or over 64 MiB)";
        return result;
    }
    auto text = engine::files::ReadText(file);
    DailyRecord record;
    std::string error;
    if (!text || !ReadDailyRecord(*text, record, error)) {
        result.reason = "\"" + file + "\" is not a daily run record: " + (text ? error : std::string("unreadable"));
        return result;
    }
    // Has an outcome of its own, so that a record from another build is told apart from a broken
    // one and from a false claim.
    if (record.version != BuildVersion() || record.arch != BuildArch()) {
        result.outcome = VerifyRunResult::Outcome::OtherBuild;
        result.reason = "recorded by version " + record.version + " on " + record.arch + "; this is version " +
                        BuildVersion() + " on " + BuildArch();
        return result;
    }
    const std::uint64_t frames = record.FrameCount();
    if (frames == 0 || frames > kMaxFrames) {
        result.reason = "the record holds " + std::to_string(frames) + " frames";
        return result;
    }
    HostOptions options;
    if (!RunOptions(record.runArgs, options, error)) {
        result.reason = error;
        return result;
    }
    // Declared before the host, so it is destroyed after it: the folder stays until the game has
    // been torn down.
    TempFolder temp;
    if (temp.path.empty()) {
        result.reason = "cannot make a temporary data folder";
        return result;
    }
    options.headless = true;
    options.gameData = gameData;
    options.dataDir = temp.path + "/data";
    options.cloudDir = temp.path + "/cloud";
    // The record serves as the input file as well, so the input events come from the same file as
    // the claims.
    options.inputFile = file;
    // This run is itself the replay of a record and keeps none of its own.
    options.recordDailyRuns = false;
    engine::files::MakeDirs(options.dataDir);
    engine::files::MakeDirs(options.cloudDir);
    for (const DailyRecord::File& f : record.files) {
        // Each name is mapped to a place in the temporary folder before its bytes are written; one
        // refused name ends the verification.
        const std::string place = FilePlace(f.name, options.dataDir, options.cloudDir);
        if (place.empty()) {
            result.reason = "the record names the file \"" + f.name + "\", which a daily record may not";
            return result;
        }
        if (!engine::files::WriteAtomic(place, std::string_view(f.bytes), &error)) {
            result.reason = "cannot write \"" + place + "\": " + error;
            return result;
        }
    }

    ReplayedServices services(record.answers);
    ServicesScope scope(&services);
    persistence::save::ReadWriteSaveManager::SetWaitForWritesEachFrame(true);
    GameHost host(options);
    // The clock source below refers to this counter and to the record. Both should outlive the use
    // of that source, so they are not to be moved into a narrower scope.
    size_t nextReading = 0;
    if (!record.clock.empty())
        host.SetBeforeScenes([&] {
            // The wall clock reads what it read when the run was recorded.
            engine::Clock::SetSource([&record, &nextReading] {
                // One recorded reading for each call, in order. Once they are used up the last one
                // is repeated, so the time stands still instead of jumping back.
                if (nextReading < record.clock.size()) return record.clock[nextReading++].second;
                return record.clock.empty() ? std::uint64_t(0) : record.clock.back().second;
            });
        });
    if (!host.Boot()) {
        result.reason = "the game did not start";
        return result;
    }
    // Frame times are stored as runs of equal values: a pair with count 3 steps three frames of
    // that length.
    for (const auto& [dt, count] : record.frameTimes)
        for (std::uint64_t i = 0; i < count; ++i) host.StepWith(dt);

    const train::run::TrainManager* train = train::run::TrainManager::Instance();
    // From here on the game has been played, so each failure below means "differs"; the last
    // branch alone changes it to a match.
    result.outcome = VerifyRunResult::Outcome::Differs;
    if (!train) {
        result.reason = "no train in the game";
        return result;
    }
    // Filled in before the checks, so the caller can show what the replay reached even when it
    // refuses the record.
    result.loop = train->GetLoop();
    result.car = train->GetCar();
    result.kills = train->GetKills();
    // The order picks the most telling reason: once the run has parted from its record, a wrong
    // board, a missing post or other numbers may be mere results of that. The claims are compared
    // last, on a daily run of the right board that has posted its score.
    if (!services.Mismatch().empty())
        result.reason = "the run parted from its record: " + services.Mismatch();
    else if (!train->DoingDailyV2() || train->GetDailyV2LeaderboardName() != record.board)
        result.reason = "the replay is no daily run of " + record.board;
    else if (!train->HasPostedDailyScore())
        result.reason = "the replay's run never posted its score";
    else if (result.loop != record.loop || result.car != record.car || result.kills != record.kills)
        result.reason = "the record claims loop " + std::to_string(record.loop) + " car " + std::to_string(record.car) +
                        " kills " + std::to_string(record.kills);
    else
        result.outcome = VerifyRunResult::Outcome::Matches;
    return result;
}

// Exit codes: 0 for a match, 1 for a run that differs, 2 for wrong usage or a record that could
// not be played, 3 for another build. args[0] is skipped. A second file name, an unknown option or
// a --game-data without a value ends in the usage line.
int RunVerifyRun(const std::vector<std::string>& args, const std::string& argv0, std::ostream& out,
                 std::ostream& err) {
    std::string file, gameData;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--game-data" && i + 1 < args.size())
            gameData = args[++i];
        else if (file.empty() && args[i].rfind("--", 0) != 0)
            file = args[i];
        else {
            err << "usage: sprout verify-run FILE [--game-data DIR]\n";
            return 2;
        }
    }
    if (file.empty()) {
        err << "usage: sprout verify-run FILE [--game-data DIR]\n";
        return 2;
    }
    // The result line is the output; the game's own log goes to its (temporary) file only.
    engine::log::SetStderrEnabled(false);
    const VerifyRunResult r = VerifyDailyRun(file, FindGameData(gameData, argv0));
    using Outcome = VerifyRunResult::Outcome;
    // No run was compared in these cases, so nothing goes to `out`; the result line is for runs
    // that were played to the end.
    if (r.outcome == Outcome::Unreadable || r.outcome == Outcome::OtherBuild) {
        err << "verify-run: " << r.reason << "\n";
        return r.outcome == Outcome::OtherBuild ? 3 : 2;
    }
    out << "loop " << r.loop << " car " << r.car << " kills " << r.kills << "\n";
    if (r.outcome == Outcome::Matches) return 0;
    // The numbers reached are already on `out` at this point, and the reason goes to `err`, so a
    // script can read the two apart.
    err << "verify-run: refused: " << r.reason << "\n";
    return 1;
}

}  // namespace app
