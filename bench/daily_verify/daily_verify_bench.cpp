// verify-run playing a ten-minute daily run: a bot records a session through
// the title, the station and the train, over a copy of the game data whose car
// layouts hold 40 enemy spots each (and whose player cannot be hurt, so the
// run lasts the whole ten minutes while the cars fight on), and the benchmark
// plays that record as `sprout verify-run` does. Reported: the recorded game
// time per second of verification ("x_realtime"; goal at least 200) and the
// most enemies alive in one car.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/host/daily_run_recorder.h"
#include "app/host/game_host.h"
#include "app/host/verify_run.h"
#include "bot_host.h"
#include "daily_bot.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/scene/scene.h"
#include "fake_daily_world.h"
#include "train/run/train_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60 * 60 * 10;  // ten minutes at 60 frames a second
constexpr int kSpots = 40;

// A layout with kSpots enemy spots in a grid around its middle.
void CrowdLayout(const fs::path& from, const fs::path& to) {
    engine::json layout = engine::json::parse(engine::files::ReadText(from.string()).value_or("{}"), nullptr, false);
    engine::json spot;
    engine::json others = engine::json::array();
    for (const auto& child : layout.value("children", engine::json::array())) {
        bool isSpot = false;
        for (const auto& c : child.value("components", engine::json::array()))
            isSpot = isSpot || c.value("type", "") == "TrainEnemySpawnerController";
        if (isSpot && spot.is_null()) spot = child;
        else if (!isSpot) others.push_back(child);
    }
    if (!spot.is_null()) {
        for (int i = 0; i < kSpots; ++i) {
            engine::json s = spot;
            s["name"] = "Spot" + std::to_string(i + 1);
            s["position"] = {-4.5 + 1.0 * (i % 10), -1.5 + 1.0 * (i / 10), 0};
            others.push_back(s);
        }
    }
    layout["children"] = others;
    std::ofstream(to) << layout.dump(1);
}

// The game data with crowded cars and an unhurtable player; the rest linked.
bool MakeGameData(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root / "templates", ec);
    for (const auto& e : fs::directory_iterator("data", ec))
        if (e.path().filename() != "templates") fs::create_directory_symlink(fs::absolute(e.path()), root / e.path().filename(), ec);
    for (const auto& e : fs::directory_iterator("data/templates", ec)) {
        const std::string name = e.path().filename().string();
        const fs::path to = root / "templates" / name;
        if (name.rfind("TrainLayout", 0) == 0) {
            CrowdLayout(e.path(), to);
        } else if (name == "Player.json") {
            engine::json player = engine::json::parse(engine::files::ReadText(e.path().string()).value_or("{}"), nullptr, false);
            for (auto& c : player["components"])
                if (c.value("type", "") == "PlayerController") c["invincible"] = true;
            std::ofstream(to) << player.dump(1);
        } else {
            fs::create_symlink(fs::absolute(e.path()), to, ec);
        }
    }
    return fs::is_regular_file(root / "game.json", ec);
}

int MostEnemies(const train::run::TrainManager& train) {
    const auto* loader = train.currentTrainConfigLoaderController.Get();
    int n = 0;
    if (loader)
        for (const auto& s : loader->trainEnemySpawners) n += s.Get() && s.Get()->enemyObject.Get();
    return n;
}

struct Recorded {
    std::string gameData, file, error;
    int mostEnemies = 0;
    std::uint64_t frames = 0;
};

const Recorded& Record() {
    static Recorded r = [] {
        Recorded out;
        const fs::path root = fs::temp_directory_path() / ("sprout-bench-daily-" + std::to_string(::getpid()));
        fs::remove_all(root);
        if (!MakeGameData(root / "data")) {
            out.error = "cannot make the benchmark's game data";
            return out;
        }
        out.gameData = (root / "data").string();
        test_support::FakeDailyWorld world;
        test_support::FakeDailyWorldScope scope(world);
        app::HostOptions o = test_support::BotHostOptions((root / "player").string(), 5, "Menu",
                                                          "tests/fixtures/saves/daily.save.txt");
        o.gameData = out.gameData;
        engine::maps::Maps::Clear();
        app::GameHost host(o);
        if (!host.Boot()) {
            out.error = "the game did not boot";
            return out;
        }
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        test_support::DailyBot bot(host, INT_MAX, kFrames);
        while (bot.Step())
            if (const auto* train = train::run::TrainManager::Instance()) out.mostEnemies = std::max(out.mostEnemies, MostEnemies(*train));
        auto* train = train::run::TrainManager::Instance();
        if (!train || !train->DoingDailyV2()) {
            out.error = "the bot's daily run did not start";
            return out;
        }
        // Ten minutes are up: the score goes now, and with it the record.
        train->SubmitDailyScore(train->GetKills(), nullptr);
        out.file = app::DailyRunRecorder::CurrentRecordPath();
        out.frames = static_cast<std::uint64_t>(bot.frame());
        if (out.file.empty()) out.error = "no record was written";
        return out;
    }();
    return r;
}

void BM_VerifyTenMinuteDailyRun(benchmark::State& state) {
    engine::log::SetStderrEnabled(false);
    const Recorded& r = Record();
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    for (auto _ : state) {
        const app::VerifyRunResult result = app::VerifyDailyRun(r.file, r.gameData);
        benchmark::DoNotOptimize(result.kills);
        if (result.outcome == app::VerifyRunResult::Outcome::Unreadable) {
            state.SkipWithError(result.reason.c_str());
            return;
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(r.frames) / 60.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["most_enemies_in_a_car"] = r.mostEnemies;
    state.counters["frames"] = static_cast<double>(r.frames);
}
BENCHMARK(BM_VerifyTenMinuteDailyRun)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
