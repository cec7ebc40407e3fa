// A frame of each of the two tool-swinging fights in Liz's clearing, booted
// the way `sprout --headless` boots it, with the player unhurt: Liz chasing,
// vomiting and growing her hands, and the dark gorbel boy running, swinging
// and tripping in her place. Both are kept at full health and their popups
// dismissed, so the fight never ends. Goal: under 1 ms a frame, not drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_host.h"
#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using engine::GameObject;

// Keeps the fight going: full health, no popup in the way.
class FightKeeper : public engine::Component {
    SPROUT_COMPONENT(FightKeeper)
public:
    engine::Ref<combat::life::EnemyBase> boss;
    void Update() override {
        if (core::hub::GameManager* game = core::hub::GameManager::Instance(); game && game->GetCurrentPopup())
            game->LosePopup();
        if (combat::life::EnemyBase* b = boss.Get()) b->SetCurrentHealth(b->GetMaxHealth());
    }
};
SPROUT_REGISTER_COMPONENT(FightKeeper, engine::Component)

struct Fight : test_support::BenchHost {
    engine::Ref<FightKeeper> keeper;
};

// Boots into the clearing; with `twin`, the dark gorbel boy takes Liz's place.
std::string StartFight(Fight& f, bool twin) {
    if (!f.Boot("swords")) return "the game did not boot";
    f.host->Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
    if (!test_support::TravelTo(*f.host, {"demo_liz_arena", "wilds_liz"})) return "cannot reach Liz's clearing";
    if (auto* options = ui::options::OptionsManager::Instance()) options->SetGod(1);
    // Her knocks would push the player out through the door.
    if (GameObject* door = test_support::FindNamed(f.host->runtime(), "wilds_liz")) door->SetActive(false);
    f.host->Steps(5);
    GameObject* liz = test_support::FindNamed(f.host->runtime(), "EnemyLiz");
    if (!liz) return "no Liz";
    GameObject* boss = liz;
    if (twin) {
        const engine::Template* t = engine::Templates::Get("EnemyDarkGorbelBoy");
        if (!t) return "no dark gorbel boy template";
        boss = engine::Instantiate(t, liz->transform().Position(), {}, liz->parent()->parent());
        GameObject::Destroy(liz);
    }
    auto* keeper = GameObject::Create("FightKeeper", boss->parent())->AddComponent<FightKeeper>();
    keeper->boss = boss->GetComponent<combat::life::EnemyBase>();
    if (!keeper->boss) return "the boss has no enemy base";
    f.keeper = keeper;
    f.host->Steps(180);  // warm: hands grown, pools filled
    if (!f.keeper || !f.keeper->boss) return "the fight ended while warming up (now in " + test_support::CurrentMapIndex() + ")";
    return {};
}

void RunFight(benchmark::State& state, bool twin) {
    Fight f;
    if (std::string error = StartFight(f, twin); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    int attacksStarted = 0;
    for (auto _ : state) {
        const int before = f.keeper->boss->GetAttackIndex();
        f.host->Step();
        if (f.keeper && f.keeper->boss && f.keeper->boss->GetAttackIndex() != before) ++attacksStarted;
    }
    if (!f.keeper || !f.keeper->boss) {
        state.SkipWithError("the fight ended");
        return;
    }
    // Shows the boss kept fighting through the timed frames.
    state.counters["attacks"] = attacksStarted;
    state.SetLabel("demo_liz_arena, goal < 1 ms");
}

void BM_LizFightFrame(benchmark::State& state) { RunFight(state, false); }
BENCHMARK(BM_LizFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DarkGorbelBoyFightFrame(benchmark::State& state) { RunFight(state, true); }
BENCHMARK(BM_DarkGorbelBoyFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
