// The dialogue popup in the real game (Main booted headless, the player in
// the demo meadow), in two settings:
// - a frame while a long line with colour tags, English and Japanese, is
//   typed one letter a frame, a blip every fourth: goal no allocation after
//   the first letter ("allocs/frame"; the headless audio backend's own log of
//   the sounds is switched off, as it is not the game's);
// - opening a dialogue from the interaction press next to a talker's bubble
//   to its first drawn letter (the press frame, then the frames up to the
//   first revealed letter and its text laid out): goal under 2 ms of CPU
//   time ("open_ms").
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_host.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "ui/dialogue/dialogue.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "ui/dialogue/dialogue_popup_opener.h"

namespace {

using ui::dialogue::Dialogue;
using ui::dialogue::DialoguePopupController;
using ui::dialogue::DialoguePopupOpener;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string LongLine() {
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += "The <color=#D04020>red</color> apple, <color=yellow>赤いりんご</color> to you! ";
    return line;
}

struct Game : test_support::BenchHost {
    core::hub::GameManager* gm = nullptr;
    const engine::Template* prefab = nullptr;
    const engine::render::Sprite* portrait = nullptr;
    const engine::render::Sprite* pattern = nullptr;
    engine::Ref<player::character::InteractionController> bubble;
    engine::Ref<engine::GameObject> talker;

    Game() {
        if (!Boot("dialogue")) return;
        auto shipped = engine::files::ReadText("data/i18n/terms.csv");
        engine::i18n::Localization::Main().LoadFromText(
            (shipped ? *shipped : std::string()) + "dialogue_bench_long," + LongLine() + ",,,,\n" +
                "dialogue_bench_talk,Hello <color=#D04020>friend</color>!#yきょうはいい天気ですね。,,,,\n",
            "bench terms");
        host->Steps(10);
        RemoveEnemies();
        gm = core::hub::GameManager::Instance();
        prefab = engine::Templates::Get("DialoguePopup");
        portrait = engine::render::Sprites::Get("ui/dialogue/portrait_villager");
        pattern = engine::render::Sprites::Get("ui/dialogue/pattern_villager");

        // A talker next to the player: its bubble opens a dialogue on the interaction press.
        auto* player = player::character::PlayerController::Connected();
        const engine::Template* interaction = engine::Templates::Get("Interaction");
        if (!player || !interaction) return;
        engine::GameObject* talker = engine::GameObject::Create("BenchTalker");
        this->talker = talker;
        PlaceTalker();
        engine::GameObject* marker = engine::Instantiate(interaction, talker);
        auto* b = marker ? marker->GetComponent<player::character::InteractionController>() : nullptr;
        if (!b) return;
        b->Setup({0, 0.75f, 0});
        b->OnInteract.AddListener([this] { OpenTalk(); }, talker);
        bubble = b;
        host->Steps(30);
    }
    bool Ok() const { return gm && prefab && bubble; }

    DialoguePopupController* Open(const std::string& index, float timePerLetter) {
        Dialogue d;
        d.Index = index;
        if (!DialoguePopupOpener::Open(prefab, d, "Villager", portrait, pattern, false)) return nullptr;
        auto* popup = dynamic_cast<DialoguePopupController*>(gm->GetCurrentPopup());
        if (popup) popup->typewriterTimePerLetter = timePerLetter;
        return popup;
    }
    // The meadow's creatures would hit (and stun) the player now and then.
    void RemoveEnemies() {
        std::vector<engine::GameObject*> found;
        auto walk = [&found](auto& self, engine::GameObject* go) -> void {
            if (go->GetComponent<combat::life::EnemyBase>()) found.push_back(go);
            else
                for (engine::GameObject* child : go->children()) self(self, child);
        };
        for (engine::Scene* scene : host->runtime().Scenes())
            for (engine::GameObject* root : scene->roots()) walk(walk, root);
        for (engine::GameObject* go : found) engine::GameObject::Destroy(go);
    }
    // Beside the player, wherever a long run has left it.
    void PlaceTalker() {
        auto* player = player::character::PlayerController::Connected();
        if (player && talker) talker->transform().SetPosition(player->transform().Position() + engine::Vec3{0.5f, 0, 0});
    }
    void OpenTalk() { Open("bench_talk", 0.03f); }
    void Close() {
        gm->LosePopup();
        host->Steps(2);
    }
    void Events(const std::string& events) {
        const std::string frame = std::to_string(host->runtime().frameCount() + 1);
        host->input().PlayScript(engine::input::ParseReplay(frame + " " + events + "\n", "bench"));
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_DialogueTypingFrame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.Ok()) {
        state.SkipWithError("the game did not boot with its dialogue popup and a talker");
        return;
    }
    DialoguePopupController* popup = nullptr;
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        if (!popup || !popup->IsTyping()) {
            state.PauseTiming();
            if (popup) g.Close();
            popup = g.Open("bench_long", 0);
            g.host->Step();  // the first letter
            state.ResumeTiming();
            if (!popup) {
                state.SkipWithError("the dialogue did not open");
                break;
            }
        }
        const long before = test_support::Allocations();
        g.host->Step();
        popup->dialogueText->Layout();  // what drawing the frame lays out
        allocs += test_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(frames, 1L));
    if (popup) g.Close();
}
BENCHMARK(BM_DialogueTypingFrame)->Unit(benchmark::kMicrosecond);

void BM_DialogueOpenToFirstLetter(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.Ok()) {
        state.SkipWithError("the game did not boot with its dialogue popup and a talker");
        return;
    }
    double worst = 0, total = 0;
    long opened = 0;
    for (auto _ : state) {
        // The bubble is open and ready next to the player; no popup is up.
        // The meadow lives on (the player may be knocked about), so the talker follows it.
        for (int i = 0; i < 600 && !(g.bubble->CanInteract() && !g.gm->GetCurrentPopup()); ++i) {
            g.PlaceTalker();
            g.host->Step();
        }
        g.Events("key down Z");
        const double start = ThreadCpuSeconds();
        g.host->Step();  // the press: the bubble's listener opens the dialogue
        auto* popup = dynamic_cast<DialoguePopupController*>(g.gm->GetCurrentPopup());
        for (int i = 0; i < 3 && popup && popup->GetTypewriterIndex() < 1; ++i) g.host->Step();
        if (popup) popup->dialogueText->Layout();
        const double spent = ThreadCpuSeconds() - start;
        state.SetIterationTime(spent);
        if (!popup || popup->GetTypewriterIndex() < 1) {
            state.SkipWithError("the interaction press did not open a typing dialogue");
            break;
        }
        worst = std::max(worst, spent);
        total += spent;
        ++opened;
        g.Events("key up Z");
        g.host->Step();
        g.Close();
    }
    state.counters["open_ms"] = opened ? 1000.0 * total / static_cast<double>(opened) : 0;
    state.counters["worst_open_ms"] = 1000.0 * worst;
}
BENCHMARK(BM_DialogueOpenToFirstLetter)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
