// Fire on the crop garden in the booted game (the real GameHost, "Main"):
// 30 lit flame crops kept burning among 30 flammable stakes, so every frame
// casts 30 circles and sets fire to what they reach, drawn offscreen every
// frame. Goal: no frame over 4 ms (the slowest frame is reported beside the
// mean).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "combat/life/flammable_controller.h"
#include "core/maps/change_map.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "map_travel.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "player/character/player_controller.h"
#include "player/crops/flame_crop_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// Times single steps of the booted game while a fixed set of flames is kept burning in a grid of
// stakes. Garden boots the host on a throwaway data folder, travels to the map, plants the stakes
// and lights the first flames. If any of that fails it leaves a message in error, which the
// benchmark must check before it uses the rest. Refill then runs before every step to replace
// flames that are gone, and the same count sizes both the stakes and the flame slots.
constexpr int kFlames = 30;

struct Garden {
    // Declared first, so it captures from before the boot; Errors therefore counts boot and travel
    // errors too.
    engine::LogCapture log;
    std::string dataDir;
    std::unique_ptr<app::GameHost> host;
    const engine::Template* flame = nullptr;
    std::vector<engine::Ref<GameObject>> flames;
    std::string error;

    Garden() {
        // The process id keeps two runs at the same time out of each other's folder.
        dataDir = (fs::temp_directory_path() / ("sprout_bench_crops_" + std::to_string(::getpid()))).string();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir;
        o.scene = "Main";
        o.seed = 7;
        host = std::make_unique<app::GameHost>(o);
        if (!host->Boot()) {
            error = "the game did not boot";
            // Returning early still leaves a finished object, so the destructor runs and removes
            // the folder.
            return;
        }
        host->Step();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        engine::Runtime& rt = host->runtime();
        if (!test_support::TravelTo(*host, {"demo_garden", "grove_garden"})) {
            error = "no way into the garden";
            return;
        }
        host->Steps(10);
        flame = engine::Templates::Get("CropFlame");
        if (!flame || test_support::CurrentMapIndex() != "demo_garden") {
            error = "the garden or the flame template is missing";
            return;
        }
        // Stakes in a grid in the garden's first room, close enough for fire to jump.
        engine::Scene* main = rt.FindScene("Main");
        rt.SetActiveScene(main);
        for (int i = 0; i < kFlames; ++i) {
            GameObject* stake = GameObject::Create("Stake");
            // Six stakes a row, five rows, 0.8 apart: stake 7 stands at (3.3, -2.8). With a radius
            // of 0.3, neighbours in a row or column are 0.2 apart at their edges.
            stake->transform().SetPosition({2.5f + 0.8f * static_cast<float>(i % 6), -2.0f - 0.8f * static_cast<float>(i / 6), 0});
            stake->AddComponent<engine::physics::CircleCollider2D>()->SetRadius(0.3f);
            stake->AddComponent<combat::life::FlammableController>()->flameCropPrefab = flame;
        }
        // Refill indexes the slots and never adds any, so they must exist first.
        flames.resize(kFlames);
        Refill();
        host->Steps(5);
    }
    ~Garden() {
        // The host shuts down before its folder is deleted. The error_code overload keeps a failed
        // delete from throwing out of the destructor.
        host.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        engine::log::SetStderrEnabled(true);
    }
    // Keeps 30 free flames alight over the stakes: each burns 1 s, so a few go every frame.
    void Refill() {
        for (int i = 0; i < kFlames; ++i) {
            GameObject* f = flames[static_cast<size_t>(i)].Get();
            if (f && !f->IsDestroying()) continue;
            // The extra 0.4 is half the spacing, so flame 7 burns at (3.7, -2.8), midway between
            // stakes 7 and 8.
            flames[static_cast<size_t>(i)] = engine::Instantiate(
                flame, engine::Vec3{2.5f + 0.8f * static_cast<float>(i % 6) + 0.4f, -2.0f - 0.8f * static_cast<float>(i / 6), 0});
        }
    }
    // Looks only at the tracked slots, so the result is at most 30 whatever else burns in the
    // garden.
    int Lit() const {
        int n = 0;
        for (const auto& r : flames)
            if (GameObject* f = r.Get())
                if (auto* c = f->GetComponent<player::crops::FlameCropController>(); c && c->GetLit()) ++n;
        return n;
    }
    int Errors() const {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries()) n += e.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }
};

void BM_ThirtyFlamesSpreadingDrawn(benchmark::State& state) {
    Garden garden;
    if (!garden.error.empty()) {
        state.SkipWithError(garden.error.c_str());
        return;
    }
    auto* render = engine::render::RenderSystem::Current();
    if (!render) {
        state.SkipWithError("no render system");
        return;
    }
    // Warm: every picture of the flames and stakes rasterised, every pool grown.
    for (int i = 0; i < 180; ++i) {
        garden.Refill();
        render->RequestRender();
        garden.host->Step();
    }
    double slowest = 0, total = 0, lit = 0;
    std::int64_t slowestAt = -1, frame = 0;
    for (auto _ : state) {
        garden.Refill();
        render->RequestRender();
        // The clock starts after Refill, so frame_ms and max_frame_ms leave out creating new
        // flames. The library's own time per iteration includes Refill and Lit and reads higher.
        const auto start = std::chrono::steady_clock::now();
        garden.host->Step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // A tie keeps the earlier frame. The index counts from 0 at the first timed frame, without
        // the 180 warm ones.
        if (ms > slowest) {
            slowest = ms;
            slowestAt = frame;
        }
        ++frame;
        total += ms;
        lit += garden.Lit();
    }
    const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["frame_ms"] = total / frames;
    state.counters["max_frame_ms"] = slowest;
    state.counters["slowest_frame"] = static_cast<double>(slowestAt);
    state.counters["goal_max_ms"] = 4.0;
    state.counters["lit_flames"] = lit / frames;
    state.counters["log_errors"] = garden.Errors();
}
// A fixed count makes the slowest frame comparable between runs, since a longer run has more
// chances of a slow one.
BENCHMARK(BM_ThirtyFlamesSpreadingDrawn)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
