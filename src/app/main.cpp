// sprout: the game, its headless runner and its save-file tool.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "app/host/type_list.h"
#include "app/host/verify_run.h"
#include "persistence/save/read_write_save_manager.h"
#include "persistence/save/save_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "save") return persistence::save::RunSaveTool(args, std::cout, std::cerr);
    if (!args.empty() && args[0] == "verify-run") return app::RunVerifyRun(args, argv[0], std::cout, std::cerr);
    app::HostOptions options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "sprout: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (!options.replayFile.empty() && !app::ApplyReplayHeader(args, options, error)) {
        std::fprintf(stderr, "sprout: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.listTypes) {
        std::fputs(app::TypeList().c_str(), stdout);
        return 0;
    }
    if (options.gameData.empty()) options.gameData = app::FindGameData("", argv[0]);
    // A window must never wait for the disk; headless runs see each save land
    // in the frame after it is asked for, so replays stay deterministic.
    persistence::save::ReadWriteSaveManager::SetWaitForWritesEachFrame(options.headless);
    app::GameHost host(options);
    if (!host.Boot()) return 1;
    int rc = host.Run();
    if (options.printState) std::fputs(host.StateSummary().c_str(), stdout);
    return rc;
}
