#pragma once
// A committed replay played to its end as `sprout --headless --state --replay
// FILE` plays it, in a fresh data folder (starting from its "# save:" text),
// with the whole run's log kept; the host stays for the test to look at.
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/base/log.h"
#include "run_header.h"
#include "temp_dir.h"

namespace test_support {

class PlayedReplay {
public:
    explicit PlayedReplay(const std::string& path) {
        engine::log::SetStderrEnabled(false);
        error = ReplayRunOptions(path, dir_.Path(), options);
        if (!error.empty()) return;
        host = std::make_unique<app::GameHost>(options);
        if (!host->Boot()) {
            error = "the game did not boot";
            return;
        }
        host->Run();
    }
    ~PlayedReplay() {
        host.reset();
        engine::log::SetStderrEnabled(true);
    }
    PlayedReplay(const PlayedReplay&) = delete;
    PlayedReplay& operator=(const PlayedReplay&) = delete;

    // The text of every error the run logged.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.text);
        return out;
    }

private:
    TempDir dir_;  // outlives the host

public:
    engine::LogCapture log;
    app::HostOptions options;
    std::unique_ptr<app::GameHost> host;
    std::string error;  // empty when the replay played
};

}  // namespace test_support
