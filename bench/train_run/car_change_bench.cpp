// A train car change as the player feels it: from the exit's request to the
// first frame of the next car (the old car unloaded, the next one built, its
// layout picked and its enemies placed), in the game's real scenes. Frames
// run at the longest frame time the runtime allows, so the cover's hold
// passes in a few frames and what is measured is the work of the change.
// Goal: under 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/host/game_host.h"
#include "core/maps/change_map.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "map_travel.h"
#include "train/run/train_manager.h"

namespace {

namespace fs = std::filesystem;

void BM_CarChange(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    const fs::path dataDir = fs::temp_directory_path() / ("sprout-bench-train-" + std::to_string(::getpid()));
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = dataDir.string();
    o.scene = "Main";
    o.frameTime = 1.0 / 3;
    engine::maps::Maps::Clear();
    app::GameHost host(o);
    if (!host.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    host.Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    auto* train = train::run::TrainManager::Instance();
    if (!train || !test_support::TravelTo(host, {"train_car_1", "train_last"})) {
        state.SkipWithError("no train, or the first car did not come");
        return;
    }
    engine::Runtime& rt = host.runtime();
    int frames = 0;
    for (auto _ : state) {
        engine::Ref<core::maps::MapLoaderController> old = test_support::MainMapLoader(rt);
        core::maps::ChangeMap(train->GetNextLevel(), "train_last", core::base::LoadingScreenType::Fade, rt.FindScene("Main"));
        for (int i = 0; i < 200; ++i) {
            host.Step();
            ++frames;
            core::maps::MapLoaderController* now = test_support::MainMapLoader(rt);
            if (now && !old.Get() && now->HasStarted() && now->GetMapRoot()) break;
        }
        state.PauseTiming();
        for (int i = 0; i < 200 && !test_support::MainSettled(rt); ++i) host.Step();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}
BENCHMARK(BM_CarChange)->Unit(benchmark::kMillisecond);

}  // namespace
