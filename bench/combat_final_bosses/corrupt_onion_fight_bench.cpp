// A frame of the corrupt onion's fight in its arena, booted the way
// `sprout --headless` boots it and not drawn: the transformed onion running
// its attacks, its three IRS members chasing, a laser always charging or
// firing and 12 vomit puddles on the floor. What goes is replaced, so the
// counts hold every frame. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench_host.h"
#include "combat/enemies/irs_enemy_controller.h"
#include "combat/final_bosses/corrupt_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using combat::final_bosses::CorruptOnionEnemyController;
using engine::GameObject;

constexpr int kIRS = 3;
constexpr int kPuddles = 12;

// Keeps the crowd topped up inside the frame, as the fight itself would.
class OnionCrowd : public engine::Component {
    SPROUT_COMPONENT(OnionCrowd)
public:
    GameObject* root = nullptr;
    engine::Ref<CorruptOnionEnemyController> onion;
    const engine::Template* irs = nullptr;
    const engine::Template* puddle = nullptr;
    std::vector<engine::Ref<GameObject>> squad, puddles;

    void Update() override {
        // The boss card and the lines would hold the fight still: they are closed at once.
        if (core::hub::GameManager* game = core::hub::GameManager::Instance(); game && game->GetCurrentPopup())
            game->LosePopup();
        for (auto& m : squad)
            if (!m.Get() || m.Get()->IsDestroying()) {
                m = Spawn(irs);
                if (auto* member = m.Get()->GetComponent<combat::enemies::IRSEnemyController>()) member->OrderToAttack();
            }
        for (auto& p : puddles)
            if (!p.Get() || p.Get()->IsDestroying()) p = Spawn(puddle);
        if (CorruptOnionEnemyController* o = onion.Get(); o && !o->currentLaserObject.Get()) o->AttackLaser();
    }
    int Live(const std::vector<engine::Ref<GameObject>>& list) const {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& r) { return r.Get() != nullptr; }));
    }

private:
    // Somewhere inside the arena's walls (20 x 14, its origin the top-left corner).
    GameObject* Spawn(const engine::Template* t) {
        engine::Random& r = engine::Random::Engine();
        const engine::Vec3 at = root->transform().Position() + engine::Vec3{r.RangeFloat(2, 18), -r.RangeFloat(2, 12), 0};
        return engine::Instantiate(t, at, {}, root);
    }
};
SPROUT_REGISTER_COMPONENT(OnionCrowd, engine::Component)

struct Fight : test_support::BenchHost {
    engine::Ref<OnionCrowd> crowd;
};

std::string StartFight(Fight& f) {
    if (!f.Boot("onion", [](app::HostOptions& o) { o.seed = 7; })) return "the game did not boot";
    f.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*f.host, {"demo_onion_arena", "grove_onion"})) return "cannot reach the onion's arena";
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    if (GameObject* door = test_support::FindNamed(f.host->runtime(), "grove_onion")) door->SetActive(false);
    f.host->Steps(5);
    GameObject* boss = test_support::FindNamed(f.host->runtime(), "EnemyCorruptOnion");
    GameObject* spawner = test_support::FindNamed(f.host->runtime(), "OnionSpawner");
    if (!boss || !spawner) return "no corrupt onion";
    auto* onion = boss->GetComponent<CorruptOnionEnemyController>();
    if (!onion) return "the onion has no controller";
    onion->Introduced();  // transformed from the start; the squad keeps coming all the same
    auto* crowd = GameObject::Create("OnionCrowd", spawner->parent())->AddComponent<OnionCrowd>();
    crowd->root = spawner->parent();
    crowd->onion = onion;
    crowd->irs = engine::Templates::Get("EnemyIRS");
    crowd->puddle = engine::Templates::Get("SludgePool");
    if (!crowd->irs || !crowd->puddle) return "a template is missing";
    crowd->squad.resize(kIRS);
    crowd->puddles.resize(kPuddles);
    f.crowd = crowd;
    f.host->Steps(120);  // warm: pools grown, the first laser charged
    if (!f.crowd || !crowd->onion.Get()) return "the fight ended while warming up (now in " + test_support::CurrentMapIndex() + ")";
    return {};
}

void BM_CorruptOnionFightFrame(benchmark::State& state) {
    Fight f;
    if (std::string error = StartFight(f); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    test_support::FrameProfileReport profile("BM_CorruptOnionFightFrame");
    profile.Begin(f.host->runtime());
    for (auto _ : state) f.host->Step();
    profile.End(f.host->runtime());
    if (!f.crowd) {
        state.SkipWithError(("the fight ended, now in " + test_support::CurrentMapIndex()).c_str());
        return;
    }
    state.counters["irs"] = f.crowd->Live(f.crowd->squad);
    state.counters["puddles"] = f.crowd->Live(f.crowd->puddles);
    state.counters["laser"] = f.crowd->onion.Get() && f.crowd->onion.Get()->currentLaserObject.Get() ? 1 : 0;
    state.counters["timeScale"] = engine::Time::timeScale();
    state.counters["hp"] = f.crowd->onion.Get() ? f.crowd->onion.Get()->GetCurrentHealth() : -1;
    state.SetLabel("demo_onion_arena, goal < 1 ms");
}
BENCHMARK(BM_CorruptOnionFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
