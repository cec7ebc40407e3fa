// The story popups in the real game (Main booted headless): a frame with the
// cutscene popup showing a frame whose foreground is "fried" (shaking and
// growing), with the boss card panning, and with the get-item card waiting
// for its button. Each is held in its steady part (a frame or pan that does
// not end). Goal: no allocation ("allocs/frame").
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
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/cutscene.h"
#include "player/progress/item_object.h"
#include "ui/cutscenes/boss_popup_controller.h"
#include "ui/cutscenes/cutscene_popup_controller.h"
#include "ui/cutscenes/get_item_popup_controller.h"

namespace {

using nlohmann::json;

struct Game : test_support::BenchHost {
    core::hub::GameManager* gm = nullptr;

    Game() {
        if (!Boot("cutscenes")) return;
        host->Steps(10);
        gm = core::hub::GameManager::Instance();
    }
    // Puts away whatever popup the last benchmark left up.
    void Clear() {
        if (gm->GetCurrentPopup()) gm->LosePopup();
        host->Steps(2);
    }
    template <class T>
    T* Open(const char* name) {
        Clear();
        if (!gm->CreatePopup(engine::Templates::Get(name), {}, {}, false)) return nullptr;
        return dynamic_cast<T*>(gm->GetCurrentPopup());
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

template <class Setup>
void Measure(benchmark::State& state, Setup&& setup) {
    Game& g = TheGame();
    if (!g.gm || !setup(g)) {
        state.SkipWithError("the popup did not open");
        return;
    }
    g.host->Steps(30);  // past the opening tweens
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        const long before = test_support::Allocations();
        g.host->Step();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
}

void BM_CutsceneFrame(benchmark::State& state) {
    Measure(state, [](Game& g) {
        static const auto* story = static_cast<const player::progress::Cutscene*>(engine::Assets::Add(
            "Database/Cutscenes/bench_fried",
            json::parse(R"({"type": "Cutscene", "Index": "bench_fried", "Frames": [
                {"Background": "cutscenes/stag_forest", "BackgroundEffect": "SlideLeft",
                 "Foreground": "cutscenes/stag", "ForegroundEffect": "Fried",
                 "SubtitleTerm": "cutscene_stag_intro_2"}]})")));
        auto* popup = g.Open<ui::cutscenes::CutscenePopupController>("CutscenePopup");
        if (!popup || !story) return false;
        popup->frameTime = 1e6f;  // one endless frame: its effects run the whole time
        popup->Setup(story, nullptr);
        return true;
    });
}
BENCHMARK(BM_CutsceneFrame)->Unit(benchmark::kMicrosecond);

void BM_BossCardFrame(benchmark::State& state) {
    Measure(state, [](Game& g) {
        auto* card = g.Open<ui::cutscenes::BossPopupController>("BossPopup");
        if (!card) return false;
        card->panTime = 1e6f;
        card->Setup("Stag", "The guardian of the grove", nullptr, nullptr);
        return true;
    });
}
BENCHMARK(BM_BossCardFrame)->Unit(benchmark::kMicrosecond);

void BM_GetItemCardFrame(benchmark::State& state) {
    Measure(state, [](Game& g) {
        auto* card = g.Open<ui::cutscenes::GetItemPopupController>("GetItemPopup");
        const auto* item = engine::Assets::Get<player::progress::ItemObject>("key_gloves");
        if (!card || !item) return false;
        card->Setup(item);
        return true;
    });
}
BENCHMARK(BM_GetItemCardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
