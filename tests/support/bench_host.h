#pragma once
// The game as the interface benchmarks boot it: headless, in Main, at 60
// frames a second, over a fresh temporary data folder that goes with it, with
// the log and the sound's event log quiet. A benchmark's own game derives
// from it and boots in its constructor, or a benchmark boots one of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"

namespace test_support {

class BenchHost {
public:
    BenchHost() = default;
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;
    ~BenchHost() {
        host.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    std::string dir;
    std::unique_ptr<app::GameHost> host;

    // `tune` may change the options before the boot; false when it failed.
    bool Boot(const std::string& name, const std::function<void(app::HostOptions&)>& tune = {}) {
        engine::log::SetStderrEnabled(false);
        std::string pattern = "/tmp/sprout-bench-" + name + "-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        dir = ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : "/tmp/sprout-bench-" + name;
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir;
        o.scene = "Main";
        o.frameTime = 1.0 / 60;
        if (tune) tune(o);
        host = std::make_unique<app::GameHost>(o);
        if (!host->Boot()) return false;
        if (auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend()) sound->SetLogging(false);
        return true;
    }
};

}  // namespace test_support
