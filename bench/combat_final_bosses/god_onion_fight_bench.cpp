// A frame of the god onion's fight on the nuke map, booted the way
// `sprout --headless` boots it: once the trapped IRS member has called it,
// it hovers after a player in god mode who stands still, and drops forks,
// vomits wobbling balls and lasers; blasts go off beside the player all the
// while. Goal: under 1 ms not drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_host.h"
#include "combat/final_bosses/god_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "player/character/player_controller.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using combat::final_bosses::GodOnionEnemyController;

void LosePopup() {
    if (auto* game = core::hub::GameManager::Instance(); game && game->GetCurrentPopup()) game->LosePopup();
}

// Boots onto the nuke map and lets the fight begin; an error text when it could not.
std::string StartFight(test_support::BenchHost& b, engine::Ref<engine::GameObject>& boss) {
    if (!b.Boot("god_onion")) return "the game did not boot";
    b.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*b.host, {"demo_nuke", "nuke_start"})) return "cannot reach the nuke map";
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    GodOnionEnemyController* onion = nullptr;
    for (int i = 0; i < 900 && !(onion && onion->talked); ++i) {
        LosePopup();
        b.host->Step();
        boss = test_support::FindNamed(b.host->runtime(), "EnemyGodOnion");
        onion = boss ? boss->GetComponent<GodOnionEnemyController>() : nullptr;
    }
    if (!onion) return "no god onion on the nuke map";
    if (!onion->talked) return "the god onion never woke up";
    // A round of its attacks before the timing, so that the frames timed are a fight's.
    bool fork = false, ball = false, laser = false;
    for (int i = 0; i < 900 && !(fork && ball && laser); ++i) {
        LosePopup();
        b.host->Step();
        fork = fork || test_support::FindNamed(b.host->runtime(), "RadioactiveFork");
        ball = ball || test_support::FindNamed(b.host->runtime(), "VomitBall");
        laser = laser || test_support::FindNamed(b.host->runtime(), "Laser");
    }
    if (!(fork && ball && laser)) return "the god onion did not fork, vomit and laser";
    return {};
}

void BM_GodOnionFightFrame(benchmark::State& state) {
    test_support::BenchHost b;
    engine::Ref<engine::GameObject> boss;
    if (std::string error = StartFight(b, boss); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const engine::Template* blast = engine::Templates::Get("Explosion");
    test_support::FrameProfileReport profile("BM_GodOnionFightFrame");
    profile.Begin(b.host->runtime());
    int frame = 0;
    for (auto _ : state) {
        LosePopup();
        // A blast beside the player every few frames keeps explosions in the frame.
        if (blast && ++frame % 6 == 0)
            if (auto* player = player::character::PlayerController::Connected())
                engine::Instantiate(blast, player->transform().Position() + engine::Vec3{1.5f, 0, 0}, {});
        b.host->Step();
    }
    profile.End(b.host->runtime());
    if (!boss.Get()) {
        state.SkipWithError("the fight ended");
        return;
    }
    state.SetLabel("demo_nuke, goal < 1 ms");
}
BENCHMARK(BM_GodOnionFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
