// The options popup in the real game (Main booted headless, the popup opened
// from the pause menu on its game panel, a keyboard player's focus on its
// first control). Goals:
//   BM_OptionsIdleFrame: every component of the popup's frame while nothing
//     happens, under 0.2 ms and without allocation ("allocs/frame").
//   BM_SwitchLanguage: the language switched (every listener re-labels) and
//     every visible text of the game laid out again, under 10 ms.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_host.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "ui/options/options_manager.h"
#include "ui/pause/pause_controller.h"

namespace {

struct Game : test_support::BenchHost {
    std::vector<engine::Component*> popup;  // every component of the popup's tree

    Game() {
        if (!Boot("options")) return;
        host->Steps(10);
        // Pause by key (the keyboard is then the last input), then the options.
        host->input().PlayScript(engine::input::ParseReplay(
            std::to_string(host->runtime().frameCount() + 1) + " key down Return\n" +
                std::to_string(host->runtime().frameCount() + 2) + " key up Return\n",
            "bench"));
        host->Steps(30);
        ui::pause::PauseController* pause = nullptr;
        for (engine::Scene* scene : host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots())
                if (root->name() == "PauseMenu") pause = root->GetComponent<ui::pause::PauseController>();
        if (!pause) return;
        pause->Options();
        host->Steps(60);  // opened, faded in, settled
        auto* gm = core::hub::GameManager::Instance();
        if (auto* current = gm ? gm->GetCurrentPopup() : nullptr) Collect(current->gameObject());
    }
    void Collect(engine::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (const auto& c : go->components()) popup.push_back(c.get());
        for (engine::GameObject* child : go->children()) Collect(child);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_OptionsIdleFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (g.popup.empty()) {
        state.SkipWithError("the game did not open its options popup");
        return;
    }
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.host->Step();
        state.ResumeTiming();
        const long before = test_support::Allocations();
        for (engine::Component* c : g.popup) c->Update();
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
    state.counters["components"] = static_cast<double>(g.popup.size());
}
BENCHMARK(BM_OptionsIdleFrame)->Unit(benchmark::kMicrosecond);

void VisibleTexts(engine::GameObject* go, std::vector<engine::ui::Text*>& out) {
    if (!go->activeInHierarchy()) return;
    if (auto* t = go->GetComponent<engine::ui::Text>()) out.push_back(t);
    for (engine::GameObject* child : go->children()) VisibleTexts(child, out);
}

void BM_SwitchLanguage(benchmark::State& state) {
    Game& g = TheGame();
    auto* options = ui::options::OptionsManager::Instance();
    if (g.popup.empty() || !options || options->GetLanguages().size() < 2) {
        state.SkipWithError("the game did not open its options popup in two languages");
        return;
    }
    const std::vector<std::string> languages = options->GetLanguages();
    size_t next = 1, texts = 0;
    std::vector<engine::ui::Text*> visible;
    for (auto _ : state) {
        options->SetLanguage(languages[next]);
        next = (next + 1) % languages.size();
        visible.clear();
        for (engine::Scene* scene : g.host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots()) VisibleTexts(root, visible);
        for (engine::ui::Text* t : visible) benchmark::DoNotOptimize(&t->Layout());
        texts = visible.size();
    }
    options->SetLanguage(languages.front());
    state.counters["texts"] = static_cast<double>(texts);
}
BENCHMARK(BM_SwitchLanguage)->Unit(benchmark::kMillisecond);

}  // namespace
