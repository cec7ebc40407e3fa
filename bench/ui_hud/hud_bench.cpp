// The HUD's frame in the real game (Main booted headless, the player in the
// demo meadow): every HUD element's frame call, with the speedrun timer shown
// and running; then the same during a train run, with held trinket icons, the
// ticket counter up and a priced offer on the description panel. Goal: no
// allocation ("allocs/frame", counted by a replaced operator new) and a small
// cost per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_host.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "core/seams/persistence_save.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_manager.h"
#include "ui/options/options_manager.h"

namespace {

struct Game : test_support::BenchHost {
    std::vector<engine::Component*> hud;  // every component of the HUD's tree

    Game() {
        if (!Boot("hud")) return;
        if (auto* options = ui::options::OptionsManager::Instance()) options->SetSpeedrun(1);
        host->Steps(60);
        for (engine::Scene* scene : host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots())
                if (root->name() == "HUD") Collect(root);
    }
    void Collect(engine::GameObject* go) {
        for (const auto& c : go->components()) hud.push_back(c.get());
        for (engine::GameObject* child : go->children()) Collect(child);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_HudFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (g.hud.empty()) {
        state.SkipWithError("the game did not boot with its HUD");
        return;
    }
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.host->Step();  // time moves on: the speedrun text changes every frame
        state.ResumeTiming();
        const long before = test_support::Allocations();
        for (engine::Component* c : g.hud) c->Update();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
    state.counters["components"] = static_cast<double>(g.hud.size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The trinket pieces idle: three held trinkets, the counter shown, an offer
// kept on the panel as a pedestal keeps it while the player stands there.
void BM_HudFrameInTrain(benchmark::State& state) {
    Game& g = TheGame();
    auto* train = train::run::TrainManager::Instance();
    auto* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (g.hud.empty() || !train || !store) {
        state.SkipWithError("the game did not boot with its HUD and its train");
        return;
    }
    store->SetData("attempted_train", true, false);
    train->inTrain = true;
    for (const char* n : {"trinket_coffee", "trinket_acid", "trinket_saw"})
        train->heldTrinkets.push_back(engine::Assets::Get<player::progress::TrinketObject>(n));
    const auto* offer = engine::Assets::Get<player::progress::ItemObject>("active_pie");
    train->SetDisplayTrinket(nullptr, offer, 5);
    g.host->Steps(30);  // the icons and the panel settle
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        train->SetDisplayTrinket(nullptr, offer, 5);
        g.host->Step();
        state.ResumeTiming();
        const long before = test_support::Allocations();
        for (engine::Component* c : g.hud) c->Update();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_HudFrameInTrain)->Unit(benchmark::kMicrosecond);

}  // namespace
