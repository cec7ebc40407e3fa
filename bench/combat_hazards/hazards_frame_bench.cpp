// A frame of a busy fight, not drawn: the demo map that builds the most
// objects, booted the way `sprout --headless` boots it, with 200 enemy
// bullets in flight and 20 blasts going off at once. A bullet that dies (on a
// wall, or on the god-mode player) is replaced by a new one, and each blast
// by a new one when its life ends, so the counts hold every frame. Goal:
// under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench_host.h"
#include "combat/hazards/explosion_controller.h"
#include "combat/hazards/projectile_controller.h"
#include "core/maps/change_map.h"
#include "core/maps/map_loader_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "player/character/player_controller.h"
#include "ui/options/options_manager.h"

namespace {

using engine::GameObject;

constexpr int kProjectiles = 200;
constexpr int kExplosions = 20;
// Keeps the bullets and blasts topped up; runs in the frame, as the enemies
// that fire them would.
class HazardCrowd : public engine::Component {
    SPROUT_COMPONENT(HazardCrowd)
public:
    GameObject* root = nullptr;
    engine::Vec3 origin{};
    const engine::Template* bullet = nullptr;
    const engine::Template* blast = nullptr;
    std::vector<engine::Ref<GameObject>> bullets, blasts;

    void Update() override {
        for (auto& b : bullets)
            if (!b.Get() || b.Get()->IsDestroying()) b = Spawn(bullet, true);
        for (auto& e : blasts)
            if (!e.Get() || e.Get()->IsDestroying()) e = Spawn(blast, false);
    }
    int Live(const std::vector<engine::Ref<GameObject>>& list) const {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& r) { return r.Get() != nullptr; }));
    }

private:
    // Somewhere inside the walls of a 24 x 14 map (its origin is the top-left corner), turned any way.
    GameObject* Spawn(const engine::Template* t, bool turned) {
        engine::Random& r = engine::Random::Engine();
        const engine::Vec3 at = origin + engine::Vec3{r.RangeFloat(2, 22), -r.RangeFloat(2, 12), 0};
        return engine::Instantiate(t, at, {0, 0, turned ? r.RangeFloat(0, 360) : 0}, root);
    }
};
SPROUT_REGISTER_COMPONENT(HazardCrowd, engine::Component)

void BM_HazardFrame(benchmark::State& state) {
    engine::LogCapture log;
    test_support::BenchHost game;
    if (!game.Boot("hazards", [](app::HostOptions& o) { o.seed = 7; })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    std::unique_ptr<app::GameHost>& host = game.host;
    engine::Runtime& rt = host->runtime();
    host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    GameObject* root = test_support::TravelToBusiest(*host, test_support::kFirstDemoMaps);
    const std::string mapName = test_support::CurrentMapIndex();
    if (!root) {
        state.SkipWithError("cannot reach the demo maps");
        return;
    }
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    auto* crowd = GameObject::Create("HazardCrowd", root)->AddComponent<HazardCrowd>();
    crowd->root = root;
    crowd->origin = root->transform().Position();
    crowd->bullet = engine::Templates::Get("EnemyBullet");
    crowd->blast = engine::Templates::Get("Explosion");
    if (!crowd->bullet || !crowd->blast) {
        state.SkipWithError("no EnemyBullet or Explosion template");
        return;
    }
    crowd->bullets.resize(kProjectiles);
    crowd->blasts.resize(kExplosions);
    host->Steps(120);  // warm: pools grown, blasts cycling
    test_support::FrameProfileReport profile("BM_HazardFrame");
    profile.Begin(rt);
    for (auto _ : state) host->Step();
    profile.End(rt);
    state.counters["projectiles"] = crowd->Live(crowd->bullets);
    state.counters["explosions"] = crowd->Live(crowd->blasts);
    state.counters["errors"] = static_cast<double>(std::count_if(
        log.Entries().begin(), log.Entries().end(), [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }));
    state.SetLabel(mapName + ", goal < 1 ms");
}
BENCHMARK(BM_HazardFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
