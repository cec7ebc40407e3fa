// A map of props in a bare gameplay scene (the managers, physics, tweens,
// animators and the player): 100 gated pieces (key blocks, stool places and
// hatches, a third each, half of them already opened in the save) and 50
// props (signs, mailboxes, generators, ladders and murals), with 2,000 records
// in the save store as late in a game.
// - BM_PropsMapStart: building the objects and their first frame (Start),
//   goal under 5 ms ("start_ms");
// - BM_PropsIdleFrame: one frame with the player standing away from every
//   prop, goal under 50 µs; it reports the heap allocations of a warm frame
//   ("allocs/frame", goal 0).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <chrono>
#include <memory>
#include <string>

#include "bare_gameplay_runtime.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"

namespace {

using engine::json;
constexpr double kDt = 1.0 / 60;

// 100 gated pieces and 50 props on a grid, 3 units apart, away from the player at the origin.
json PropsMap() {
    json objects = json::array();
    auto add = [&](const char* templ, const char* type, int i, json settings) {
        json c = {{"type", type}};
        c.update(settings);
        const float x = 4.0f + 3.0f * static_cast<float>(i % 15), y = 4.0f + 3.0f * static_cast<float>(i / 15);
        objects.push_back({{"template", templ}, {"name", std::string(templ) + std::to_string(i)}, {"position", {x, y, 0}}, {"components", {c}}});
    };
    int n = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string id = "bench_" + std::to_string(i);
        switch (i % 3) {
        case 0: add("KeyBlock", "KeyBlockController", n++, {{"identifier", id}}); break;
        case 1: add("Stool", "StoolController", n++, {{"identifier", id}}); break;
        default: add("Hatch", "HatchController", n++, {{"identifier", id}, {"map", "demo_meadow"}}); break;
        }
    }
    for (int i = 0; i < 50; ++i) {
        switch (i % 5) {
        case 0: add("Sign", "SignController", n++, {{"index", "meadow_welcome"}}); break;
        case 1:
            add("Mailbox", "MailboxController", n++,
                {{"mail", json::array({{{"ItemObject", "key_charm"}, {"Condition", "bench_mail"}},
                                       {{"ItemObject", "hat_party"}, {"StaticData", "bench_remote"}}})}});
            break;
        case 2: add("Generator", "GeneratorController", n++, {{"identifier", "bench_generator_" + std::to_string(i)}}); break;
        case 3: add("Ladder", "LadderController", n++, {{"map", "demo_meadow"}}); break;
        default: add("Mural", "MuralController", n++, {{"itemObject", "heart_b"}}); break;
        }
    }
    return objects;
}

struct Game : test_support::BareGameplayRuntime {
    engine::Scene* main = nullptr;
    engine::GameObject* root = nullptr;
    json map = PropsMap();

    Game() {
        rt->SetActiveScene(rt->CreateScene("Managers"));
        auto* go = engine::GameObject::Create("Managers");
        auto* store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        go->AddComponent<core::hub::GameManager>();
        go->AddComponent<ui::options::OptionsManager>();
        go->AddComponent<input::devices::DeviceManager2>();
        auto* dm = go->AddComponent<input::devices::DeviceManager>();
        engine::GameObject::Create("PlayerManager")->AddComponent<player::progress::PlayerManager>();
        rt->Frame(kDt);
        dm->SetViewTouchStick(true);
        for (int i = 0; i < 2000; ++i) store->SetData("npc_villager_" + std::to_string(i) + "_interacted", true, false);
        // Half the gated pieces are open already.
        for (int i = 0; i < 100; i += 2) {
            const std::string id = "bench_" + std::to_string(i);
            store->SetData(i % 3 == 0 ? "key_block_" + id + "_opened" : id, true, false);
        }
        main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        engine::LoadContext ctx;
        rt->BuildObjects(json::array({{{"template", "Player"}, {"name", "Player"}}}), main, nullptr, ctx);
        rt->Frame(kDt);
    }
    ~Game() {
        rt.reset();
        physics.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Prefs::DeleteAll();
    }
    // Builds the map under one root and runs its first frame.
    void Build() {
        root = engine::GameObject::Create("Props");
        engine::LoadContext ctx;
        rt->BuildObjects(map, main, root, ctx);
        rt->Frame(kDt);
    }
    void Remove() {
        engine::GameObject::Destroy(root);
        root = nullptr;
        rt->Frame(kDt);
    }
};

void BM_PropsMapStart(benchmark::State& state) {
    Game game;
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.Build();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        if (!game.root || game.root->children().size() < 100) state.SkipWithError("the props map did not build");
        game.Remove();
        state.ResumeTiming();
    }
    state.counters["start_ms"] = totalMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PropsMapStart)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PropsIdleFrame(benchmark::State& state) {
    Game game;
    game.Build();
    game.rt->Frames(120, kDt);  // bubbles closed, mailboxes cycled, sounds started
    const long before = test_support::Allocations();
    long frames = 0;
    for (auto _ : state) {
        game.rt->Frame(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(test_support::Allocations() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_PropsIdleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same scene without the props: what the frame costs without them.
void BM_BareIdleFrame(benchmark::State& state) {
    Game game;
    game.rt->Frames(120, kDt);
    for (auto _ : state) game.rt->Frame(kDt);
}
BENCHMARK(BM_BareIdleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
