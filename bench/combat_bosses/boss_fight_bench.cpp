// A frame of a boss fight in the stag's hollow, booted the way
// `sprout --headless` boots it: the boss stag, 10 bunnies, 30 vomit balls in
// flight and a death burst turning over the stag (a fake-out one, so the stag
// stays; a new burst starts when one ends). Bunnies and balls that go are
// replaced, so the counts hold every frame. Goals: under 1 ms not drawn,
// under 4 ms drawn offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench_host.h"
#include "combat/life/enemy_base.h"
#include "core/seams/combat_bosses.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "frame_profile_report.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using engine::GameObject;

constexpr int kBunnies = 10;
constexpr int kBalls = 30;

// Keeps the fight's crowd topped up; runs in the frame, as the roar and the vomit would.
class BossCrowd : public engine::Component {
    SPROUT_COMPONENT(BossCrowd)
public:
    GameObject* root = nullptr;
    combat::life::EnemyBase* boss = nullptr;
    const engine::Template* bunny = nullptr;
    const engine::Template* ball = nullptr;
    const engine::Template* burst = nullptr;
    std::vector<engine::Ref<GameObject>> bunnies, balls;
    engine::Ref<GameObject> burstObject;

    void Update() override {
        for (auto& b : bunnies)
            if (!b.Get() || b.Get()->IsDestroying()) b = Spawn(bunny, false);
        for (auto& b : balls)
            if (!b.Get() || b.Get()->IsDestroying()) b = Spawn(ball, true);
        if (!burstObject.Get() || burstObject.Get()->IsDestroying()) {
            boss->SetBossDeathFakeout(true);
            burstObject = engine::Instantiate(burst, boss->transform().Position(), {}, root);
            if (auto* b = core::base::FindOn<core::seams::BossExplosion>(burstObject.Get()))
                b->Setup(boss, {0, 0.6f, 0}, boss->GetDamageAudio(), true);
        }
    }
    int Live(const std::vector<engine::Ref<GameObject>>& list) const {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto& r) { return r.Get() != nullptr; }));
    }

private:
    // Somewhere inside the hollow's walls (20 x 14, its origin the top-left corner).
    GameObject* Spawn(const engine::Template* t, bool turned) {
        engine::Random& r = engine::Random::Engine();
        const engine::Vec3 at = root->transform().Position() + engine::Vec3{r.RangeFloat(2, 18), -r.RangeFloat(2, 12), 0};
        return engine::Instantiate(t, at, {0, 0, turned ? r.RangeFloat(0, 360) : 0}, root);
    }
};
SPROUT_REGISTER_COMPONENT(BossCrowd, engine::Component)

struct Fight : test_support::BenchHost {
    engine::Ref<BossCrowd> crowd;
};

// Boots into the hollow and starts the fight; an error text when it could not.
std::string StartFight(Fight& f) {
    if (!f.Boot("bosses", [](app::HostOptions& o) { o.seed = 7; })) return "the game did not boot";
    f.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*f.host, {"demo_stag_arena", "garden_stag"})) return "cannot reach the stag's hollow";
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    // The stag's knocks would push the player out through the door.
    if (GameObject* door = test_support::FindNamed(f.host->runtime(), "garden_stag")) door->SetActive(false);
    f.host->Steps(5);
    GameObject* stag = test_support::FindNamed(f.host->runtime(), "EnemyStagBoss");
    GameObject* spawner = test_support::FindNamed(f.host->runtime(), "StagSpawner");
    if (!stag || !spawner) return "no boss stag";
    auto* crowd = GameObject::Create("BossCrowd", spawner->parent())->AddComponent<BossCrowd>();
    crowd->root = spawner->parent();
    crowd->boss = stag->GetComponent<combat::life::EnemyBase>();
    crowd->bunny = engine::Templates::Get("EnemyBunny");
    crowd->ball = engine::Templates::Get("VomitBall");
    crowd->burst = engine::Templates::Get("BossExplosion");
    if (!crowd->boss || !crowd->bunny || !crowd->ball || !crowd->burst) return "a template is missing";
    crowd->bunnies.resize(kBunnies);
    crowd->balls.resize(kBalls);
    f.crowd = crowd;
    f.host->Steps(120);  // warm: pools grown, the burst turning
    if (!f.crowd) return "the fight ended while warming up (now in " + test_support::CurrentMapIndex() + ")";
    return {};
}

void Report(benchmark::State& state, const Fight& f, const char* goal) {
    if (!f.crowd) {
        state.SkipWithError(("the fight ended, now in " + test_support::CurrentMapIndex()).c_str());
        return;
    }
    state.counters["bunnies"] = f.crowd->Live(f.crowd->bunnies);
    state.counters["balls"] = f.crowd->Live(f.crowd->balls);
    state.SetLabel(std::string("demo_stag_arena, goal < ") + goal);
}

void BM_BossFightFrame(benchmark::State& state) {
    Fight f;
    if (std::string error = StartFight(f); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    test_support::FrameProfileReport profile("BM_BossFightFrame");
    profile.Begin(f.host->runtime());
    for (auto _ : state) f.host->Step();
    profile.End(f.host->runtime());
    Report(state, f, "1 ms");
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BossFightFrameDrawn(benchmark::State& state) {
    Fight f;
    if (std::string error = StartFight(f); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::render::RenderSystem* render = engine::render::RenderSystem::Current();
    for (auto _ : state) {
        if (render) render->RequestRender();
        f.host->Step();
    }
    if (render) state.counters["renderers"] = static_cast<double>(render->RenderersDrawn());
    Report(state, f, "4 ms");
}
BENCHMARK(BM_BossFightFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
