// One frame of the player character walking with the aim held (so a tool is
// thrown whenever the last one is gone) next to a chest's interaction bubble,
// a world item and a pickup: the per-frame input, prompt, toast and sleep
// checks, the physics step and the tool's contacts. The store holds 2,000
// records, as late in a game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "diagnostics/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "input/device_manager.h"
#include "options/options_manager.h"
#include "persistence/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/player_manager.h"

namespace {

struct Devices : engine::System {
    engine::Runtime* runtime = nullptr;
    engine::input::InputSystem input;
    engine::audio::AudioSystem audio;
    void FrameBegin() override {
        input.BeginFrame(runtime->frameCount(), runtime->unscaledDeltaTime());
        audio.Update(runtime->unscaledDeltaTime());
    }
};

struct Game {
    Devices devices;
    engine::tween::TweenSystem tweens;
    engine::anim::AnimatorSystem animators;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    player::character::PlayerController* player = nullptr;

    Game() {
        engine::log::SetStderrEnabled(false);
        diagnostics::DebugPlus::SetLogType(diagnostics::LogTypeGame::Error);
        engine::Prefs::DeleteAll();
        rt = std::make_unique<engine::Runtime>();
        devices.runtime = rt.get();
        devices.audio.LoadEvents("data/audio/events.json");
        rt->AddSystem(&devices, -100);
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt, "data/layers.json");
        rt->AddSystem(&tweens, 10);
        rt->AddSystem(&animators, 20);
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");
        rt->SetActiveScene(rt->CreateScene("Managers"));
        auto* go = engine::GameObject::Create("Managers");
        auto* store = go->AddComponent<persistence::ReadWriteSaveManager>();
        go->AddComponent<core::GameManager>();
        go->AddComponent<options::OptionsManager>();
        go->AddComponent<input::DeviceManager2>();
        auto* dm = go->AddComponent<input::DeviceManager>();
        auto* progress = engine::GameObject::Create("PlayerManager")->AddComponent<player::PlayerManager>();
        rt->Frame(1.0 / 60);
        dm->SetViewTouchStick(true);
        for (int i = 0; i < 2000; ++i) store->SetData("npc_villager_" + std::to_string(i) + "_interacted", true, false);
        progress->InventoryAddItem(engine::Assets::Get<player::ItemObject>("active_pie"));
        progress->InventoryAddItem(engine::Assets::Get<player::ItemObject>("key_gloves"));

        engine::Scene* main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        engine::json objects = engine::json::parse(R"([
          {"template": "Player", "name": "Player"},
          {"template": "Chest", "name": "Chest", "position": [1.2, 0, 0]},
          {"template": "Item", "name": "Item", "position": [-3, 3, 0],
           "components": [{"type": "ItemController", "itemObject": "active_sword"}]},
          {"template": "PickupKey", "name": "Key", "position": [3, -3, 0]}])");
        engine::LoadContext ctx;
        rt->BuildObjects(objects, main, nullptr, ctx);
        rt->Frame(1.0 / 60);
        player = player::character::PlayerController::Connected();
        // Walk into the chest and throw over and over.
        devices.input.PlayScript(engine::input::ParseReplay(
            std::to_string(rt->frameCount() + 1) + " key down RightArrow\n", "bench"));
        rt->Frames(30, 1.0 / 60);
    }
    ~Game() {
        rt.reset();
        physics.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
    }
};

void BM_PlayerCharacterFrame(benchmark::State& state) {
    Game game;
    if (!game.player) {
        state.SkipWithError("no player character");
        return;
    }
    for (auto _ : state) {
        // X taps (a throw whenever the tool is gone).
        game.devices.input.PlayScript(engine::input::ParseReplay(
            std::to_string(game.rt->frameCount() + 1) + " key down X\n" +
                std::to_string(game.rt->frameCount() + 2) + " key up X\n",
            "bench"));
        game.rt->Frame(1.0 / 60);
        game.rt->Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["frames_per_iteration"] = 2;
}
BENCHMARK(BM_PlayerCharacterFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
