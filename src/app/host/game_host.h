#pragma once
// The game's host: creates the runtime and the platform systems, boots the
// first scene and runs frames, windowed or headless.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/options.h"
#include "engine/base/files.h"
#include "engine/runtime/runtime.h"

namespace engine::input {
class InputSystem;
}

namespace core::hub {
class MapObject;
}

namespace app {

class DailyRunRecorder;
class ReplayCheck;

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Creates the runtime and systems and loads the start scene. False when the
    // start scene cannot be loaded (the reason is logged).
    bool Boot();
    // One frame of the game.
    void Step();
    // One frame of `dt` seconds (a daily run's verification replays each frame's own).
    void StepWith(double dt) { Advance(dt); }
    // Runs in Boot once the systems and the clock are in place, before the first scene loads.
    void SetBeforeScenes(std::function<void()> hook) { beforeScenes_ = std::move(hook); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Headless: runs options.frames frames. Windowed: runs until the player
    // quits. Non-zero when the input record could not be written.
    int Run();
    // Closes the input record, if any; non-zero when it could not be written.
    // Run does it at the end; a caller that steps frames itself calls it
    // before reading the record.
    int FinishRecording();

    engine::Runtime& runtime() { return *runtime_; }
    // The devices the game reads (tests feed scripted input through it).
    engine::input::InputSystem& input();
    const HostOptions& options() const { return options_; }
    // Objects per scene, frame, time, then "state-hash: " and 16 hex digits.
    std::string StateSummary() const;
    // The replay's first divergence from the checkpoints of its input file
    // ("replay diverged at frame ..."), "" while none (replay_check.h).
    std::string ReplayDivergence() const;
    // Null when the run neither records nor plays checkpoints.
    const ReplayCheck* replayCheck() const { return check_.get(); }

    // The folders in use.
    const std::string& gameData() const { return gameData_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    struct Systems;
    // One frame, then the replay's checkpoint check.
    void Advance(double dt);
    // Builds the save file from the replay's save text when the data folder has none.
    bool StartSaveFromText();
    // --map: the map asset to start in; null (logged) when the name or the
    // spawner is unknown.
    const core::hub::MapObject* StartMap();
    engine::files::FolderLock folderLock_;  // held for the life of the host
    HostOptions options_;
    std::string gameData_, dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<ReplayCheck> check_;  // null when neither recording nor checking
    std::unique_ptr<DailyRunRecorder> daily_;  // the session's record for a daily run
    std::function<void()> beforeScenes_;
    std::string throwawayDir_;  // --map without --data-dir: removed with the host
};

// The game's data folder: --game-data, else ./data, else beside the executable.
std::string FindGameData(const std::string& requested, const std::string& argv0);
// `folder` relative to the working folder, normalized ("./data/" and an
// absolute path to it both give "data").
std::string NormalFolder(const std::string& folder);
// The leaderboard server's address, or "" for the local boards (see game_host.cpp).
std::string ChooseLeaderboardUrl(const std::string& requested, const std::string& gameData);
// The player's data folder: --data-dir, else the platform's per-user folder.
std::string FindPlayerDataDir(const std::string& requested);
// The cloud saved games' folder: --cloud-dir, else beside the data folder
// (its name + "-cloud"), so that it outlives the data folder as a cloud does.
std::string CloudDirBeside(const std::string& dataDir, const std::string& requested);

}  // namespace app
