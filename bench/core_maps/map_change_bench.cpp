// A map change as the player feels it: from the doorway's request to the
// first frame of the new map (the old "Main" unloaded, the new one loaded,
// its map built, music, dressing and the automatic save done), in the
// game's real scenes. Frames run at the longest frame time the runtime
// allows, so the cover's animations and hold pass in a few frames: what is
// measured is the work of the change, not the time the transition shows.
// Goal: under 30 ms for the largest demo map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/maps/loading_manager.h"
#include "core/maps/map_loader_controller.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"

namespace {

namespace fs = std::filesystem;

core::maps::MapLoaderController* Loader(engine::Runtime& rt) {
    engine::Scene* main = rt.FindScene("Main");
    if (!main) return nullptr;
    for (engine::GameObject* r : main->roots())
        if (auto* l = r->GetComponent<core::maps::MapLoaderController>()) return l;
    return nullptr;
}

void BM_MapChange(benchmark::State& state, const char* mapName, const char* spawner) {
    engine::log::SetStderrEnabled(false);
    const fs::path dataDir = fs::temp_directory_path() / ("sprout-bench-maps-" + std::to_string(::getpid()));
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = dataDir.string();
    o.scene = "Main";
    o.frameTime = 1.0 / 3;
    // The host clears the templates when it boots; maps made by an earlier
    // host in this process must go with them.
    engine::maps::Maps::Clear();
    app::GameHost host(o);
    if (!host.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    host.Steps(5);
    auto* gm = core::hub::GameManager::Instance();
    auto* loading = core::maps::LoadingManager::Instance();
    const auto* map = engine::Assets::Get<core::hub::MapObject>(mapName);
    if (!gm || !loading || !map) {
        state.SkipWithError("no game manager, loading manager or map");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        engine::Ref<core::maps::MapLoaderController> old = Loader(host.runtime());
        gm->SetCurrentMapObject(map);
        gm->SetCurrentSpawnerIndex(spawner);
        loading->LoadScene("Main", host.runtime().FindScene("Main"), core::base::LoadingScreenType::Fade, false);
        // Until the new map has had its first frame.
        for (int i = 0; i < 200; ++i) {
            host.Step();
            ++frames;
            core::maps::MapLoaderController* now = Loader(host.runtime());
            if (now && !old.Get() && now->HasStarted() && now->GetMapRoot()) break;
        }
        state.PauseTiming();
        for (int i = 0; i < 200 && (loading->GetLoading() || host.runtime().FindScene("Loading")); ++i) host.Step();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

BENCHMARK_CAPTURE(BM_MapChange, meadow, "demo_meadow", "start")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapChange, grove, "demo_grove", "meadow_grove")->Unit(benchmark::kMillisecond);

}  // namespace
