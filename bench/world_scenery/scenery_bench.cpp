// A map of 100 save-gated pieces (gates, planks, graffiti, carrot acorns and
// pickled jars, half of their keys true): the time to build it and run its
// first frame (every piece reads its key and shows its state; goal under
// 5 ms), and its idle frame, where gates and planks re-read their keys (goal
// under 50 µs, and no allocation once warm).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "bare_gameplay_runtime.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
// Twenty of each of the five kinds. Changing this count changes what both time goals are measured
// against.
constexpr int kPieces = 100;

// Holds a lasting "Managers" scene with the save store, and a "Main" scene that can be built and
// dropped again and again from the same object list.
struct SceneryMap : test_support::BareGameplayRuntime {
    engine::json objects = engine::json::array();
    engine::Scene* main = nullptr;

    SceneryMap() {
        engine::Scene* managers = rt->CreateScene("Managers");
        rt->SetActiveScene(managers);
        auto* go = engine::GameObject::Create("Managers");
        auto* store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        go->AddComponent<core::hub::GameManager>();
        engine::GameObject::Create("PlayerManager")->AddComponent<player::progress::PlayerManager>();
        // One frame runs before the store is written to, so the managers get their first frame
        // ahead of the keys.
        rt->Frames(1, kDt);
        const char* kinds[][2] = {{"Gate", "GateController"},
                                  {"Plank", "PlankController"},
                                  {"Graffiti", "GraffitiController"},
                                  {"CarrotAcorn", "CarrotAcornController"},
                                  {"PickledGangEscape", "PickledGangEscapeController"}};
        // Kind goes by i % 5 and the key's value by i % 2. As 5 is odd, the two don't line up:
        // gates are pieces 0, 5, 10, 15 and so on, so each kind gets ten true keys and ten that
        // are never set.
        for (int i = 0; i < kPieces; ++i) {
            const auto& kind = kinds[i % 5];
            const std::string key = "bench_key_" + std::to_string(i);
            if (i % 2) store->SetData(key, true, false);
            // Ten pieces to a row, two units apart: piece 37 stands at (14, 6).
            objects.push_back({{"template", kind[0]},
                               {"name", kind[0] + std::to_string(i)},
                               {"position", {(i % 10) * 2.0, (i / 10) * 2.0, 0}},
                               {"components", {{{"type", kind[1]}, {"identifier", key}}}}});
        }
    }
    // BuildObjects alone would leave the first frame unrun, so the frame is part of loading and is
    // timed with it. Call Unload before loading again, since `main` holds one scene.
    void Load() {
        main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        engine::LoadContext ctx;
        rt->BuildObjects(objects, main, nullptr, ctx);
        rt->Frames(1, kDt);
    }
    void Unload() {
        // "Managers" becomes the active scene first, so the scene being unloaded is not the active
        // one. The unload is asynchronous, and the two frames after it give it time to run.
        rt->SetActiveScene(rt->FindScene("Managers"));
        rt->UnloadSceneAsync(main);
        main = nullptr;
        rt->Frames(2, kDt);
    }
};

// The map object is made once, outside the loop, so the managers and keys cost nothing in the
// result. Each round times Load alone.
void BM_SceneryMapStart(benchmark::State& state) {
    SceneryMap map;
    for (auto _ : state) {
        map.Load();
        state.PauseTiming();
        map.Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneryMapStart)->Unit(benchmark::kMillisecond);

void BM_SceneryMapIdleFrame(benchmark::State& state) {
    SceneryMap map;
    map.Load();
    // Ten frames pass before the allocation count is read, so one-time allocations of the first
    // frames stay out of the average.
    map.rt->Frames(10, kDt);
    const long before = test_support::Allocations();
    long frames = 0;
    for (auto _ : state) {
        map.rt->Frames(1, kDt);
        ++frames;
    }
    // Frames are counted by hand for the average, and the divisor falls back to 1 if the loop
    // never ran.
    state.counters["allocs_per_frame"] = double(test_support::Allocations() - before) / double(frames ? frames : 1);
}
BENCHMARK(BM_SceneryMapIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
