// The cheats' frame in debug mode (Main booted headless): the cheats with the
// frame-rate counter shown and rewritten every frame, and the open debug
// popup with its swaying host. Goal: no allocation ("allocs/frame", counted
// by a replaced operator new) and a small cost per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_host.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "diagnostics/debug_menu/cheats_controller.h"
#include "diagnostics/debug_menu/debug_mode_switch.h"
#include "diagnostics/debug_menu/debug_popup_controller.h"
#include "diagnostics/debug_menu/fps_counter_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"

namespace {

using diagnostics::debug_menu::CheatsController;
using diagnostics::debug_menu::DebugPopupController;
using diagnostics::debug_menu::FPSCounterController;

struct Game : test_support::BenchHost {
    CheatsController* cheats = nullptr;
    FPSCounterController* counter = nullptr;
    DebugPopupController* popup = nullptr;

    Game() {
        if (!Boot("debug", [](app::HostOptions& o) { o.debug = true; })) return;
        host->Steps(30);
        for (engine::Scene* scene : host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots())
                if (root->name() == "Cheats") cheats = root->GetComponent<CheatsController>();
        if (!cheats) return;
        cheats->InvertFpsActive();
        if (auto* fps = cheats->fpsCanvasGroup.Get()) counter = fps->gameObject()->GetComponent<FPSCounterController>();
        if (counter) counter->_freqUpdate = -1;  // the worst case: the text every frame
        cheats->ToggleDebugPopup();
        host->Steps(30);  // past the pop-in
        popup = cheats->GetDebugPopup();
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_CheatsFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.cheats || !g.counter || !g.popup) {
        state.SkipWithError("the game did not boot with its cheats and debug popup");
        return;
    }
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long before = test_support::Allocations();
        g.cheats->Update();
        g.cheats->LateUpdate();
        g.counter->Update();
        g.popup->Update();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_CheatsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
