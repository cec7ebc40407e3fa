// The way into the game and the title's frame:
// - from a fresh host (the way `sprout --headless` starts: the managers'
//   scene, then data/game.json's first scene, the splash) to the first frame
//   drawn with the title up, the splash waited out at its game-time length
//   (a headless host runs frames as fast as it can); goal under 300 ms of wall time;
// - a frame of the title with the orb turning by day, drawn offscreen; goal under 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "scene_search.h"
#include "ui/title/orb_controller.h"

namespace {

namespace fs = std::filesystem;

app::HostOptions Options(const std::string& scene) {
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = (fs::temp_directory_path() / ("sprout-bench-title-" + std::to_string(::getpid()))).string();
    o.scene = scene;
    return o;
}

bool TitleUp(app::GameHost& host) {
    return host.runtime().FindScene("Menu") && !host.runtime().FindScene("Loading") && !core::seams::IsSceneLoading();
}

void BM_StartToTitleFirstFrame(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    int frames = 0;
    for (auto _ : state) {
        fs::remove_all(Options("").dataDir);
        const auto start = std::chrono::steady_clock::now();
        app::GameHost host(Options(""));
        if (!host.Boot()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        frames = 0;
        while (!TitleUp(host) && frames < 60 * 30) {
            host.Step();
            ++frames;
        }
        if (!TitleUp(host)) {
            state.SkipWithError("the title never came up");
            return;
        }
        if (auto* render = engine::render::RenderSystem::Current()) render->RequestRender();
        host.Step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToTitleFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TitleFrameDrawn(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    fs::remove_all(Options("Menu").dataDir);
    app::GameHost host(Options("Menu"));
    if (!host.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    host.Steps(5);
    engine::GameObject* orbObject = test_support::FindNamed(host.runtime(), "Orb");
    auto* orb = orbObject ? orbObject->GetComponent<ui::title::OrbController>() : nullptr;
    if (!orb) {
        state.SkipWithError("no orb");
        return;
    }
    orb->WakeUp(true, false);
    host.Steps(120);  // props spawning and leaving at the day's speed
    engine::render::RenderSystem* render = engine::render::RenderSystem::Current();
    for (auto _ : state) {
        if (render) render->RequestRender();
        host.Step();
    }
    if (render) state.counters["renderers"] = static_cast<double>(render->RenderersDrawn());
}
BENCHMARK(BM_TitleFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
