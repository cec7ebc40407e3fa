// The pause menu in the real game (Main booted headless, the player in the
// demo meadow with a few hats): a frame with the menu open on each tab, once
// the tab is built, with the stick idle. Goal: no allocation ("allocs/frame";
// the headless audio backend's own log of the sounds is switched off, as it
// is not the game's).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_host.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/player_manager.h"
#include "ui/pause/pause_controller.h"

namespace {

struct Game : test_support::BenchHost {
    core::hub::GameManager* gm = nullptr;
    ui::pause::PauseController* pause = nullptr;

    Game() {
        if (!Boot("pause")) return;
        host->Steps(10);
        gm = core::hub::GameManager::Instance();
        if (auto* progress = player::progress::PlayerManager::Instance())
            for (const char* name : {"hat_straw", "hat_cloud", "hat_party"})
                if (const auto* hat = engine::Assets::Get<player::progress::HatItemObject>(name))
                    progress->InventoryAddItem(hat);
        if (engine::Scene* main = engine::SceneManager::GetSceneByName("Main"))
            for (engine::GameObject* root : main->roots())
                if (root->name() == "PauseMenu") pause = root->GetComponent<ui::pause::PauseController>();
        host->Steps(2);
    }
    bool Ok() const { return gm && pause; }
    void Events(const std::string& events) {
        const std::string frame = std::to_string(host->runtime().frameCount() + 1);
        host->input().PlayScript(engine::input::ParseReplay(frame + " " + events + "\n", "bench"));
    }
    // Paused with the menu open on `tab`, its list built and faded in.
    bool OpenOn(int tab) {
        if (!gm->GetPaused()) gm->TogglePause();
        host->Steps(2);
        if (!pause->opened) return false;
        pause->Swap(tab, true);
        host->Steps(90);
        return pause->index == tab;
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_PauseMenuFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.Ok()) {
        state.SkipWithError("the game did not boot with its pause menu");
        return;
    }
    const int tab = static_cast<int>(state.range(0));
    if (!g.OpenOn(tab)) {
        state.SkipWithError("the pause menu did not open on the tab");
        return;
    }
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long before = test_support::Allocations();
        g.host->Step();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
    state.SetLabel(g.pause->menus[static_cast<size_t>(tab)].Name);
}
// 0 documents, 1 hats, 2 options.
BENCHMARK(BM_PauseMenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
