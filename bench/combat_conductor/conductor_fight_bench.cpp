// A frame of the conductor's fight in its car, booted the way
// `sprout --headless` boots it: the conductor teleports, dashes and throws
// shurikens at a player in god mode who stands still. Goal: under 1 ms not
// drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_host.h"
#include "combat/conductor/conductor_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using combat::conductor::ConductorOnionEnemyController;

// Boots into the conductor's car and lets the fight begin; an error text when it could not.
std::string StartFight(test_support::BenchHost& b, engine::Ref<engine::GameObject>& boss) {
    if (!b.Boot("conductor")) return "the game did not boot";
    b.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*b.host, {"train_car_conductor", "train_last"})) return "cannot reach the conductor's car";
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    for (int i = 0; i < 600; ++i) {
        if (auto* game = core::hub::GameManager::Instance(); game && game->GetCurrentPopup()) game->LosePopup();
        b.host->Step();
        if (i > 240 && test_support::FindNamed(b.host->runtime(), "EnemyConductorOnion")) break;
    }
    boss = test_support::FindNamed(b.host->runtime(), "EnemyConductorOnion");
    if (!boss) return "no conductor in its car";
    auto* onion = boss->GetComponent<ConductorOnionEnemyController>();
    if (!onion || !onion->GetIntroduced()) return "the conductor was not introduced";
    return {};
}

void BM_ConductorFightFrame(benchmark::State& state) {
    test_support::BenchHost b;
    engine::Ref<engine::GameObject> boss;
    if (std::string error = StartFight(b, boss); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    test_support::FrameProfileReport profile("BM_ConductorFightFrame");
    profile.Begin(b.host->runtime());
    for (auto _ : state) {
        if (auto* game = core::hub::GameManager::Instance(); game && game->GetCurrentPopup()) game->LosePopup();
        b.host->Step();
    }
    profile.End(b.host->runtime());
    if (!boss.Get()) {
        state.SkipWithError("the fight ended");
        return;
    }
    state.SetLabel("train_car_conductor, goal < 1 ms");
}
BENCHMARK(BM_ConductorFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
