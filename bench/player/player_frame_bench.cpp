// A frame of the player progress: it pulls every inventory back from the
// save store (so a wiped or replaced save shows at once), follows the danger
// level and sets the "Danger" parameter. Measured with a store of 2,000
// records and the inventories of a late game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "audio/fmod/fmod_manager.h"
#include "core/hub/game_manager.h"
#include "core/seams/player_character.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"

namespace {

struct StandInPlayer : core::seams::PlayerCharacter {
    bool IsDead() const override { return false; }
    bool IsStunned() const override { return false; }
    void SetMaxHealthAndHeal(int) override {}
};

// The runtime holds the components; store and progress are borrowed pointers into it and dangle
// once rt is reset.
struct Game {
    engine::audio::AudioSystem audio;
    std::unique_ptr<engine::Runtime> rt;
    persistence::save::ReadWriteSaveManager* store = nullptr;
    player::progress::PlayerManager* progress = nullptr;
    StandInPlayer character;

    Game() {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        audio.LoadEvents("data/audio/events.json");
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");
        rt = std::make_unique<engine::Runtime>();
        rt->SetActiveScene(rt->CreateScene("Managers"));
        auto* go = engine::GameObject::Create("Managers");
        store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        go->AddComponent<core::hub::GameManager>();
        go->AddComponent<audio::fmod::FMODManager>();
        go->AddComponent<ui::options::OptionsManager>();
        progress = go->AddComponent<player::progress::PlayerManager>();
        rt->Frame(1.0 / 60);

        // A late game: most items held, the rest of the store filled with the
        // flags of a world's worth of doors, pickups, quests and NPCs.
        for (const char* name : {"active_watering", "active_sword", "active_shovel", "active_pie", "active_pie",
                                 "key_fertilizer", "key_boots", "key_gloves", "key_stool", "key_cherry",
                                 "key_glowstone", "key_charm", "hat_straw", "hat_cloud", "hat_party"})
            progress->InventoryAddItem(engine::Assets::Get<player::progress::ItemObject>(name));
        // Counts what the items and managers already saved, so the total comes to 2,000. With 40
        // records present, filler is 1,960: 980 bools, 490 ints and 490 strings, each under its
        // own number.
        const int filler = 2000 - static_cast<int>(store->Bools().size() + store->Ints().size() +
                                                   store->Floats().size() + store->Strings().size());
        for (int i = 0; i < filler; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 4) {
                case 0: store->SetData("npc_villager_" + n + "_interacted", true, false); break;
                case 1: store->SetData("quest_errand_" + n + "_step_2_completed", true, false); break;
                case 2: store->SetData("traveller_" + n + "_index", i, false); break;
                default: store->SetData("sign_text_" + n, std::string("a note left on the board"), false); break;
            }
        }
        progress->ConnectPlayer(&character);
        progress->SetCurrentHealth(3);
        rt->Frame(1.0 / 60);
    }
    // The runtime goes first, while the character that progress was connected to still exists.
    // Left to member destruction, character would die before rt, as it is declared later.
    ~Game() {
        rt.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
    }
};

void BM_PlayerProgressFrame(benchmark::State& state) {
    Game game;
    const size_t records = game.store->Bools().size() + game.store->Ints().size() + game.store->Floats().size() +
                           game.store->Strings().size();
    for (auto _ : state) {
        // Called directly rather than through a runtime frame, so the other managers add nothing
        // to the time.
        game.progress->Update();
        benchmark::DoNotOptimize(game.progress->GetInventories().data());
    }
    state.counters["records"] = static_cast<double>(records);
    // Set by hand to the length of the name list in Game, which counts active_pie twice; change
    // both together.
    state.counters["items_held"] = 15;
}
BENCHMARK(BM_PlayerProgressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
