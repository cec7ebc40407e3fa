// The frame on which a map starts, with its automatic save, against an
// ordinary frame of the same map, on the frame thread. The save serializes
// the store on the frame and hands the bytes to the background writer; the
// file's write, syncs and rename run on the worker. "SaveWaited" is the same
// frame with the write waited for inside it, as every write was before the
// worker (the disk's syncs on the frame thread). Argument: records added to
// the store first (0: the demo's own; 1000: a late game).
// Goal: the map-start frame under 0.5 ms above an ordinary one.
//   SPROUT_BENCH_DIR=folder   where the save file goes (default: a temporary folder)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "persistence/save/read_write_save_manager.h"

namespace {

namespace fs = std::filesystem;
using persistence::save::ReadWriteSaveManager;

enum class Kind { Ordinary, Save, SaveWaited };

void BM_MainFrame(benchmark::State& state, Kind kind) {
    engine::log::SetStderrEnabled(false);
    const char* base = std::getenv("SPROUT_BENCH_DIR");
    const fs::path dataDir = fs::path(base ? base : fs::temp_directory_path().string()) /
                             ("sprout-bench-save-frame-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = dataDir.string();
    o.scene = "Main";
    engine::maps::Maps::Clear();
    ReadWriteSaveManager::SetWaitForWritesEachFrame(false);  // as the windowed game runs
    {
        app::GameHost host(o);
        if (!host.Boot()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        host.Steps(10);
        auto* gm = core::hub::GameManager::Instance();
        auto* store = ReadWriteSaveManager::Instance();
        if (!gm || !store) {
            state.SkipWithError("no game manager or save store");
            return;
        }
        for (int i = 0; i < state.range(0); ++i)
            store->SetData("quest_" + std::to_string(i) + "_step", static_cast<std::int32_t>(i), false);
        store->Write(false);
        store->Flush();
        for (auto _ : state) {
            if (kind != Kind::Ordinary) {
                store->autosaveTimer = 0;  // every iteration is a map start that may save
                gm->Save(true);
                if (kind == Kind::SaveWaited) store->Flush();
            }
            host.Step();
            state.PauseTiming();
            store->Flush();  // the worker is idle before the next frame is timed
            state.ResumeTiming();
        }
        state.SetLabel(std::to_string(store->Ints().size() + store->Bools().size() + store->Floats().size() +
                                      store->Strings().size()) +
                       " records");
    }
    ReadWriteSaveManager::SetWaitForWritesEachFrame(true);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

BENCHMARK_CAPTURE(BM_MainFrame, Ordinary, Kind::Ordinary)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainFrame, MapStartSave, Kind::Save)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainFrame, MapStartSaveWaited, Kind::SaveWaited)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
