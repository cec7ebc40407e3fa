#pragma once
// How the recording bots and the tests that play their replays boot the game:
// headless, over the shipped data and a fresh data folder, with a seed, in a
// named scene (none: the game's first scene) and maybe from a save file.
#include <cstdint>
#include <string>

#include "app/host/options.h"
#include "persistence/save/read_write_save_manager.h"

namespace test_support {

inline app::HostOptions BotHostOptions(const std::string& dataDir, std::uint32_t seed, const char* scene = "Main",
                                       const char* saveText = nullptr) {
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = dataDir;
    if (scene) o.scene = scene;
    o.seed = seed;
    if (saveText) o.saveText = saveText;
    return o;
}

// A flag of the live save store (false when it is missing or unset).
inline bool SaveFlag(const char* key) {
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    return save && save->GetData(key, false, false);
}

}  // namespace test_support
