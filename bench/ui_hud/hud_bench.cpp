// The HUD's frame in the real game (Main booted headless, the player in the
// demo meadow): every HUD element's frame call, with the speedrun timer shown
// and running. Goal: no allocation ("allocs/frame", counted by a replaced
// operator new) and a small cost per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "ui/options/options_manager.h"

namespace {

struct Game {
    std::string dir;
    std::unique_ptr<app::GameHost> host;
    std::vector<engine::Component*> hud;  // every component of the HUD's tree

    Game() {
        engine::log::SetStderrEnabled(false);
        char tmpl[] = "/tmp/sprout-bench-hud-XXXXXX";
        dir = ::mkdtemp(tmpl) ? tmpl : "/tmp/sprout-bench-hud";
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir;
        o.scene = "Main";
        o.frameTime = 1.0 / 60;
        host = std::make_unique<app::GameHost>(o);
        if (!host->Boot()) return;
        if (auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend()) sound->SetLogging(false);
        if (auto* options = ui::options::OptionsManager::Instance()) options->SetSpeedrun(1);
        host->Steps(60);
        for (engine::Scene* scene : host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots())
                if (root->name() == "HUD") Collect(root);
    }
    ~Game() {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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

}  // namespace
