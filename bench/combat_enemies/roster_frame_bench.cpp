// A frame of the enemy roster, not drawn: the wilds map, booted the way
// `sprout --headless` boots it, with 160 enemies of every kind spread over it
// (the player in god mode among them). An enemy that goes (a slime bursts on
// the player, a cupcake leaves once its cherry is owned) is replaced by one of
// the same kind, so the count holds every frame. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench_host.h"
#include "combat/life/enemy_base.h"
#include "current_map.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "ui/options/options_manager.h"

namespace {

using engine::GameObject;

constexpr int kEnemies = 160;
constexpr std::array kKinds{"EnemyWorm",     "EnemyChicken", "EnemySnail",    "EnemySlime",     "EnemySheep",
                            "EnemyMutatedHam", "EnemyMutatedBean", "EnemyLollipop", "EnemyIRS", "EnemyGhost",
                            "EnemyFish",     "EnemyDonut",   "EnemyCupcake",  "EnemyBunny"};

// Keeps every slot filled with its kind; runs in the frame, before the enemies.
class RosterCrowd : public engine::Component {
    SPROUT_COMPONENT(RosterCrowd)
public:
    GameObject* root = nullptr;
    engine::Vec3 origin{};
    std::vector<const engine::Template*> kinds;
    std::vector<engine::Ref<GameObject>> enemies;

    void Update() override {
        for (size_t i = 0; i < enemies.size(); ++i)
            if (!enemies[i].Get() || enemies[i].Get()->IsDestroying()) enemies[i] = Spawn(kinds[i % kinds.size()]);
    }
    int Live() const {
        return static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [](auto& r) { return r.Get() != nullptr; }));
    }

private:
    // Inside the walls of the 30 x 20 wilds (its origin is the top-left corner).
    GameObject* Spawn(const engine::Template* t) {
        engine::Random& r = engine::Random::Engine();
        const engine::Vec3 at = origin + engine::Vec3{r.RangeFloat(2, 28), -r.RangeFloat(2, 18), 0};
        return engine::Instantiate(t, at, {}, root);
    }
};
SPROUT_REGISTER_COMPONENT(RosterCrowd, engine::Component)

void BM_RosterFrame(benchmark::State& state) {
    engine::LogCapture log;
    test_support::BenchHost game;
    if (!game.Boot("roster", [](app::HostOptions& o) { o.seed = 7; })) {
        state.SkipWithError("the game did not boot");
        return;
    }
    std::unique_ptr<app::GameHost>& host = game.host;
    engine::Runtime& rt = host->runtime();
    host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*host, {"demo_wilds", "orchard_wilds"})) {
        state.SkipWithError("cannot reach the wilds");
        return;
    }
    core::maps::MapLoaderController* loader = test_support::MainMapLoader(rt);
    GameObject* root = loader ? loader->GetMapRoot() : nullptr;
    if (!root) {
        state.SkipWithError("the wilds have no map root");
        return;
    }
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    auto* crowd = GameObject::Create("RosterCrowd", root)->AddComponent<RosterCrowd>();
    crowd->root = root;
    crowd->origin = root->transform().Position();
    for (const char* kind : kKinds)
        if (const engine::Template* t = engine::Templates::Get(kind)) crowd->kinds.push_back(t);
    if (crowd->kinds.size() != kKinds.size()) {
        state.SkipWithError("an enemy template is missing");
        return;
    }
    // The map's own enemies count towards the 160.
    int own = 0;
    for (GameObject* child : root->children())
        if (child->GetComponent<combat::life::EnemyBase>()) ++own;
    crowd->enemies.resize(static_cast<size_t>(std::max(0, kEnemies - own)));
    host->Steps(120);  // warm: everyone has appeared, the ghosts faded in, the donuts loaded
    test_support::FrameProfileReport profile("BM_RosterFrame");
    profile.Begin(rt);
    for (auto _ : state) host->Step();
    profile.End(rt);
    int live = 0;
    for (GameObject* child : root->children())
        if (child->GetComponent<combat::life::EnemyBase>() && !child->IsDestroying()) ++live;
    state.counters["enemies"] = live;
    state.counters["errors"] = static_cast<double>(std::count_if(
        log.Entries().begin(), log.Entries().end(), [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }));
    state.SetLabel("demo_wilds, goal < 1 ms");
}
BENCHMARK(BM_RosterFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
