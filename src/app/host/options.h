#pragma once
// The command line of `sprout`.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct HostOptions {
    bool headless = false;
    int frames = -1;            // -1: until quit (windowed) / 600 (headless)
    std::uint32_t seed = 1;
    std::string scene;          // start scene; "" = the first scene of data/game.json
    // --map NAME[:SPAWNER]: "Main" in that map asset at that spawner ("" = the
    // map's default one); without --data-dir the run gets a throwaway data folder.
    std::string startMap, startSpawner;
    std::string dataDir;        // the player's data folder; "" = the platform's
    std::string gameData;       // the game's data folder; "" = ./data or beside the executable
    std::string cloudDir;       // the cloud saved games' folder; "" = beside the data folder
    bool signInFails = false;   // every sign-in attempt fails
    std::string inputFile;      // replay
    std::string recordFile;     // record
    std::string replayFile;     // a replay that names its own run (replay_header.h)
    std::string saveText;       // a save text to start from when the data folder has no save
    std::vector<std::pair<int, std::string>> screenshots;  // frame, PNG path
    bool printState = false;
    double frameTime = 1.0 / 60.0;  // headless frame time
    bool help = false;
    bool listTypes = false;     // print the registered types and exit
    bool debug = false;         // debug mode (the developer cheats) whatever the scene's switch says
    std::string leaderboardUrl; // a leaderboard server (https, or http to this machine); "" = game.json's, else local boards
    bool version = false;       // print the game's version and exit
    std::optional<std::string> staticDataRoot;  // replaces the game data's static-data root when given
    bool recordDailyRuns = true;  // keep the session's record for a daily run (daily_run_recorder.h)
};

// Parses argv (without the program name). On error returns false and sets `error`.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
const char* UsageText();

}  // namespace app
