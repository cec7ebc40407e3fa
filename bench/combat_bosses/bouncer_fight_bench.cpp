// A frame of a bouncing boss fight, booted the way `sprout --headless` boots
// it: the popcorn in its pen, or the rotten cat apple in its core with its
// worms kept at their limit and 20 crates to smash (each one that breaks is
// put back somewhere else in the room), so the counts hold every frame.
// Goals: under 1 ms not drawn; the cat apple under 4 ms drawn offscreen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_host.h"
#include "combat/bosses/popcorn_enemy_controller.h"
#include "combat/bosses/rotten_cat_apple_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/render/render_system.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using engine::GameObject;

constexpr int kCrates = 20;

// Keeps the worms at the limit and the crates at their number; runs in the frame.
class BouncerCrowd : public engine::Component {
    SPROUT_COMPONENT(BouncerCrowd)
public:
    GameObject* root = nullptr;
    combat::bosses::RottenCatAppleEnemyController* apple = nullptr;
    const engine::Template* crate = nullptr;
    std::vector<engine::Ref<GameObject>> crates;

    void Update() override {
        if (apple && apple->LiveWorms() < apple->maxAmountOfWorms) apple->SpawnWorm();
        for (auto& c : crates)
            if (!c.Get() || c.Get()->IsDestroying()) c = Spawn();
    }

private:
    // Somewhere inside the room's walls (20 x 14, its origin the top-left corner).
    GameObject* Spawn() {
        engine::Random& r = engine::Random::Engine();
        const engine::Vec3 at = root->transform().Position() + engine::Vec3{r.RangeFloat(2, 18), -r.RangeFloat(2, 12), 0};
        return engine::Instantiate(crate, at, {}, root);
    }
};
SPROUT_REGISTER_COMPONENT(BouncerCrowd, engine::Component)

struct Fight : test_support::BenchHost {
    engine::Ref<GameObject> boss;
};

// Boots into the arena and starts the fight; an error text when it could not.
std::string StartFight(Fight& f, const char* map, const char* door, const char* bossName, bool crowd) {
    if (!f.Boot("bouncers", [](app::HostOptions& o) { o.seed = 7; })) return "the game did not boot";
    f.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*f.host, {map, door})) return std::string("cannot reach ") + map;
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    // Knocks would push the player out through the door.
    if (GameObject* d = test_support::FindNamed(f.host->runtime(), door)) d->SetActive(false);
    f.host->Steps(5);
    f.boss = test_support::FindNamed(f.host->runtime(), bossName);
    if (!f.boss) return std::string("no ") + bossName;
    if (crowd) {
        auto* c = GameObject::Create("BouncerCrowd", f.boss->parent())->AddComponent<BouncerCrowd>();
        c->root = f.boss->parent();
        c->apple = f.boss->GetComponent<combat::bosses::RottenCatAppleEnemyController>();
        c->crate = engine::Templates::Get("Crate");
        if (!c->apple || !c->crate) return "a template is missing";
        c->crates.resize(kCrates);
    }
    // The boss's cutscene plays first; the fight starts when it is over.
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    for (int i = 0; i < 60 * 60 && game && game->GetCurrentPopup(); ++i) f.host->Step();
    if (game && game->GetCurrentPopup()) return "the cutscene did not end";
    f.host->Steps(120);  // warm: pools grown, the spin under way
    if (!f.boss) return "the fight ended while warming up (now in " + test_support::CurrentMapIndex() + ")";
    return {};
}

void Run(benchmark::State& state, const char* map, const char* door, const char* bossName, bool crowd, bool drawn,
         const char* goal) {
    Fight f;
    if (std::string error = StartFight(f, map, door, bossName, crowd); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::render::RenderSystem* render = drawn ? engine::render::RenderSystem::Current() : nullptr;
    const engine::Vec2 from = f.boss->transform().Position().xy();
    float travelled = 0;
    for (auto _ : state) {
        if (render) render->RequestRender();
        f.host->Step();
    }
    if (f.boss) travelled = (f.boss->transform().Position().xy() - from).Length();
    if (!f.boss) {
        state.SkipWithError(("the fight ended, now in " + test_support::CurrentMapIndex()).c_str());
        return;
    }
    if (auto* apple = f.boss->GetComponent<combat::bosses::RottenCatAppleEnemyController>())
        state.counters["worms"] = apple->LiveWorms();
    state.counters["moved"] = travelled;  // 0 would mean something holds the fight
    if (render) state.counters["renderers"] = static_cast<double>(render->RenderersDrawn());
    state.SetLabel(std::string(map) + ", goal < " + goal);
}

void BM_PopcornFightFrame(benchmark::State& state) {
    Run(state, "demo_popcorn_arena", "orchard_popcorn", "EnemyPopcorn", false, false, "1 ms");
}
BENCHMARK(BM_PopcornFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CatAppleFightFrame(benchmark::State& state) {
    Run(state, "demo_cat_apple_arena", "orchard_cat_apple", "EnemyRottenCatApple", true, false, "1 ms");
}
BENCHMARK(BM_CatAppleFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CatAppleFightFrameDrawn(benchmark::State& state) {
    Run(state, "demo_cat_apple_arena", "orchard_cat_apple", "EnemyRottenCatApple", true, true, "4 ms");
}
BENCHMARK(BM_CatAppleFightFrameDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
