// The playable slice under load, booted the way `sprout --headless` boots it
// (the real GameHost, the managers' scene and "Main"):
// - a frame of the demo map that builds the most objects, with 40
//   enemies (its own, then worms and chickens from their templates) that each
//   throw a sword at the player whenever their last one is gone; goal under
//   1 ms;
// - the same frame drawn offscreen every frame; goal under 4 ms;
// - the same enemies without throwing, to show the enemies' own frame
//   allocates nothing once warm;
// - the slice replay played headless; goal at least 100 times real time
//   ("speedup": simulated seconds per wall second), meeting its checkpoints;
// - one checkpoint of the state (the hash and its parts) mid-replay, which
//   replays pay once every 60 frames.
// The player is in god mode so the crowd never ends the run. Frames are the
// host's own (1/60 s; a 50 Hz physics step in five frames of six).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "frame_profile_report.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_map.h"
#include "core/maps/map_loader_controller.h"
#include "core/maps/player_teleporter_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "map_travel.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/active_item_object.h"
#include "ui/options/options_manager.h"


namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;

constexpr const char* kSliceReplay = "tests/fixtures/replays/slice.txt";
constexpr int kEnemies = 40;

// Throws the enemy's tool at the player whenever none of its own is in flight.
class BenchThrower : public engine::Component {
    SPROUT_COMPONENT(BenchThrower)
public:
    void Start() override { life_ = GetComponent<combat::life::LifeBase>(); }
    void Update() override {
        combat::life::LifeBase* life = life_.Get();
        auto* player = player::character::PlayerController::Connected();
        if (!life || !player || life->UsingTool() || life->GetDead()) return;
        Vec2 to = (player->transform().Position() - transform().Position()).xy();
        if (to.x == 0 && to.y == 0) to = {1, 0};
        if (life->UseTool(to.Normalized())) ++throws;
    }
    static inline long throws = 0;

private:
    engine::Ref<combat::life::LifeBase> life_;
};
SPROUT_REGISTER_COMPONENT(BenchThrower, engine::Component)

std::string TempDataDir(const char* name) {
    auto d = fs::temp_directory_path() / ("sprout_bench_" + std::string(name) + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

app::HostOptions HeadlessOptions(const std::string& dataDir) {
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = dataDir;
    o.scene = "Main";
    o.seed = 7;
    return o;
}

// The booted game on the busiest map with the crowd in it.
struct Slice {
    engine::LogCapture log;  // errors are counted: a run that logs them measures a broken game
    std::string dataDir = TempDataDir("slice");
    std::unique_ptr<app::GameHost> host;
    std::vector<engine::Ref<combat::life::EnemyBase>> enemies;
    std::string error, map;
    int mapObjects = 0;

    explicit Slice(bool throwing) {
        engine::log::SetStderrEnabled(false);
        host = std::make_unique<app::GameHost>(HeadlessOptions(dataDir));
        if (!host->Boot()) {
            error = "the game did not boot";
            return;
        }
        host->Step();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);  // after the managers set theirs
        // The frame is measured on whichever of the first maps builds the most objects.
        GameObject* root = test_support::TravelToBusiest(*host, test_support::kFirstDemoMaps, &mapObjects);
        if (!root) {
            error = "cannot reach the demo maps";
            return;
        }
        map = test_support::CurrentMapIndex();
        if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
        // Hits knock the player about: with the passages' triggers off it
        // cannot be pushed through one into another map mid-run.
        for (auto* passage : root->GetComponentsInChildren<core::maps::PlayerTeleporterController>(true))
            for (auto* c : passage->gameObject()->GetComponentsInChildren<engine::physics::Collider>(true))
                if (c->isTrigger()) c->SetEnabled(false);

        const engine::Template* kinds[] = {engine::Templates::Get("EnemyWorm"), engine::Templates::Get("EnemyChicken")};
        const engine::Template* tool = engine::Templates::Get("Tool");
        const auto* sword = engine::Assets::Get<player::progress::ActiveItemObject>("active_sword");
        if (!kinds[0] || !kinds[1] || !tool || !sword) {
            error = "missing enemy, tool or item data";
            return;
        }
        auto arm = [&](combat::life::EnemyBase* enemy) {
            if (throwing) {
                enemy->toolPrefab = tool;
                enemy->activeItemObject = sword;
                enemy->gameObject()->AddComponent<BenchThrower>();
            }
            enemies.push_back(enemy);
        };
        // The map's own enemies count towards the crowd and throw too.
        for (combat::life::EnemyBase* enemy : root->GetComponentsInChildren<combat::life::EnemyBase>())
            if (!enemy->GetDead() && enemies.size() < kEnemies) arm(enemy);
        // The rest on a 10 x 4 grid inside the walls of the 24 x 14 demo maps
        // (a map's origin is its top-left corner).
        const engine::Vec3 origin = root->transform().Position();
        for (int i = 0; enemies.size() < kEnemies && i < kEnemies; ++i) {
            const engine::Vec3 at = origin + engine::Vec3(2.5f + (i % 10) * 2.0f, -2.5f - (i / 10) * 2.5f, 0);
            GameObject* go = engine::Instantiate(kinds[i % 2], at, {}, root);
            if (auto* enemy = go ? go->GetComponent<combat::life::EnemyBase>() : nullptr) arm(enemy);
        }
        if (enemies.size() != kEnemies) {
            error = "enemies missing";
            return;
        }
        // Warm: every enemy has thrown and been answered, the pools have grown,
        // and the map's fog (puffs live up to 8 s) is as thick as it gets.
        host->Steps(600);
    }
    ~Slice() {
        host.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    int Living() const {
        return static_cast<int>(
            std::count_if(enemies.begin(), enemies.end(), [](auto& e) { return e.Get() && !e.Get()->GetDead(); }));
    }
    int Errors() const {
        return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                              [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }));
    }
};

void RunFrames(benchmark::State& state, const char* name, bool throwing, bool draw, double goalMs) {
    Slice slice(throwing);
    if (!slice.error.empty()) {
        state.SkipWithError(slice.error.c_str());
        return;
    }
    engine::render::RenderSystem* render = engine::render::RenderSystem::Current();
    if (draw && !render) {
        state.SkipWithError("no render system");
        return;
    }
    const std::uint64_t drawnBefore = render ? render->FramesDrawn() : 0;
    test_support::FrameProfileReport profile(name);
    profile.Begin(slice.host->runtime());
    const auto start = std::chrono::steady_clock::now();
    const long before = test_support::Allocations();
    const long throwsBefore = BenchThrower::throws;
    for (auto _ : state) {
        if (draw) render->RequestRender();
        slice.host->Step();
    }
    const long after = test_support::Allocations();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    profile.End(slice.host->runtime());
    const double frames = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["allocs/frame"] = static_cast<double>(after - before) / frames;
    state.counters["drawn/frame"] = static_cast<double>((render ? render->FramesDrawn() : 0) - drawnBefore) / frames;
    state.counters["enemies_alive"] = slice.Living();
    state.counters["throws/frame"] = static_cast<double>(BenchThrower::throws - throwsBefore) / frames;
    state.counters["log_errors"] = slice.Errors();
    state.counters["map_objects"] = slice.mapObjects;
    state.counters["map_changed"] = test_support::CurrentMapIndex() != slice.map ? 1 : 0;
    for (const engine::LogEntry& e : slice.log.Entries())
        if (e.level == engine::LogLevel::Error) {
            state.SetLabel(e.text);  // the first
            break;
        }
    if (!slice.Errors()) state.SetLabel(slice.map);
    if (draw) state.counters["renderers"] = static_cast<double>(render->RenderersDrawn());
    state.counters["frame_ms"] = ms / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["goal_ms"] = goalMs;
}

void BM_SliceFrame40Enemies(benchmark::State& state) { RunFrames(state, __func__, true, false, 1.0); }
BENCHMARK(BM_SliceFrame40Enemies)->Unit(benchmark::kMicrosecond);

void BM_SliceFrame40EnemiesDrawn(benchmark::State& state) { RunFrames(state, __func__, true, true, 4.0); }
BENCHMARK(BM_SliceFrame40EnemiesDrawn)->Unit(benchmark::kMicrosecond);

void BM_SliceFrame40EnemiesNoThrows(benchmark::State& state) { RunFrames(state, __func__, false, false, 1.0); }
BENCHMARK(BM_SliceFrame40EnemiesNoThrows)->Unit(benchmark::kMicrosecond);

// The slice replay from boot to its last input and a little beyond, as
// `sprout --headless --input tests/fixtures/replays/slice.txt` runs it.
void BM_SliceReplayHeadless(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    constexpr int kFrames = 2200;  // the replay's last input is at frame 2081
    if (!fs::is_regular_file(kSliceReplay)) {
        state.SkipWithError("no slice replay");
        return;
    }
    using clock = std::chrono::steady_clock;
    double stepSeconds = 0, bootSeconds = 0;
    bool reachedBarn = false;
    test_support::FrameProfileReport profile(__func__);
    for (auto _ : state) {
        const std::string dataDir = TempDataDir("replay");
        app::HostOptions o = HeadlessOptions(dataDir);
        o.inputFile = kSliceReplay;
        const auto t0 = clock::now();
        {
            app::GameHost host(o);
            if (!host.Boot()) {
                state.SkipWithError("the game did not boot");
                break;
            }
            profile.Begin(host.runtime());
            const auto t1 = clock::now();
            host.Steps(kFrames);
            const auto t2 = clock::now();
            profile.End(host.runtime());
            // The barn door is opened late in the replay: a run that misses it measures something else.
            auto* save = persistence::save::ReadWriteSaveManager::Instance();
            reachedBarn = save && save->GetData("door_grove_barn", false, false);
            bootSeconds += std::chrono::duration<double>(t1 - t0).count();
            stepSeconds += std::chrono::duration<double>(t2 - t1).count();
            state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        }
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    const double simulated = kFrames / 60.0;
    state.counters["frames"] = kFrames;
    state.counters["speedup"] = simulated / ((bootSeconds + stepSeconds) / n);  // boot included
    state.counters["speedup_frames_only"] = simulated / (stepSeconds / n);
    state.counters["boot_ms"] = bootSeconds / n * 1000;
    state.counters["goal_speedup"] = 100;
    state.counters["reached_barn"] = reachedBarn ? 1 : 0;
}
BENCHMARK(BM_SliceReplayHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One checkpoint's state hash with its parts, in the barn (frame 1500 of the replay).
void BM_SliceCheckpoint(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    const std::string dataDir = TempDataDir("checkpoint");
    app::HostOptions o = HeadlessOptions(dataDir);
    o.inputFile = kSliceReplay;
    {
        app::GameHost host(o);
        if (!host.Boot()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        host.Steps(1500);
        std::vector<engine::StateHashPart> parts;
        for (auto _ : state) benchmark::DoNotOptimize(host.runtime().StateHash(&parts));
        state.counters["parts"] = static_cast<double>(parts.size());
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}
BENCHMARK(BM_SliceCheckpoint)->Unit(benchmark::kMicrosecond);

}  // namespace
