// The save store as the game uses it: a whole write and read of a late-game
// store (1,000 mixed records; file written atomically with its flushes, on the
// background writer), the frame thread's part of a write, and
// lookups in stores of growing size, which must stay flat.
//   SPROUT_BENCH_DIR=folder   where the save file goes (default: a temporary folder)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "persistence/save/read_write_save_manager.h"

namespace {

namespace fs = std::filesystem;
using persistence::save::ReadWriteSaveManager;

struct Store {
    fs::path dir;
    std::unique_ptr<engine::Runtime> rt;
    ReadWriteSaveManager* manager = nullptr;
    std::vector<std::string> names;  // of the int records

    explicit Store(int records) {
        engine::log::SetStderrEnabled(false);
        const char* base = std::getenv("SPROUT_BENCH_DIR");
        dir = fs::path(base ? base : fs::temp_directory_path().string()) /
              ("sprout_save_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::RuntimeOptions o;
        o.userDir = dir.string();
        rt = std::make_unique<engine::Runtime>(o);
        rt->CreateScene("Managers");
        manager = engine::GameObject::Create("ReadWriteSaveManager")->AddComponent<ReadWriteSaveManager>();
        for (int i = 0; i < records; ++i) {
            const std::string id = std::to_string(i);
            switch (i % 4) {
                case 0: manager->SetData("item_" + id + "_picked_up", i % 3 == 0, false); break;
                case 1:
                    names.push_back("quest_" + id + "_step");
                    manager->SetData(names.back(), static_cast<std::int32_t>(i * 7), false);
                    break;
                case 2: manager->SetData("timer_" + id, static_cast<float>(i) * 0.25f, false); break;
                default: manager->SetData("npc_" + id + "_name", std::string("Sprout the ") + id, false); break;
            }
        }
        manager->Write(false);
        manager->Flush();
    }
    ~Store() {
        rt.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The whole write, until it has landed (serialize, then the worker's write and syncs).
void BM_Write(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store.manager->Write(false);
        store.manager->Flush();
    }
}
BENCHMARK(BM_Write)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the frame that asks for the write pays: serializing and handing over.
void BM_WriteRequest(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store.manager->Write(false);
        state.PauseTiming();
        store.manager->Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteRequest)->Arg(8)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state) store.manager->Read();
}
BENCHMARK(BM_Read)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Existing int records, every name in turn, so no single bucket stays hot.
void BM_GetData(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)) * 4);
    const std::vector<std::string>& names = store.names;
    size_t i = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += store.manager->GetData(names[i], std::int32_t{0}, false);
        if (++i == names.size()) i = 0;
    }
    benchmark::DoNotOptimize(sum);
    state.SetLabel(std::to_string(names.size()) + " int records, " + std::to_string(state.range(0) * 4) + " in all");
}
BENCHMARK(BM_GetData)->Arg(25)->Arg(250)->Arg(2500);

// A name that is not there (the common "not yet picked up" check).
void BM_GetDataMissing(benchmark::State& state) {
    Store store(static_cast<int>(state.range(0)));
    const std::string name = "item_never_seen_picked_up";
    for (auto _ : state) benchmark::DoNotOptimize(store.manager->GetData(name, false, false));
}
BENCHMARK(BM_GetDataMissing)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

namespace {
// The floor under BM_Write: the crash-safe file replace alone (write, flush, rename, flush folder).
void BM_WriteAtomicAlone(benchmark::State& state) {
    Store store(1000);
    const std::vector<std::uint8_t> bytes = engine::files::ReadBytes(store.manager->path).value();
    for (auto _ : state) engine::files::WriteAtomic(store.manager->path, bytes.data(), bytes.size());
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_WriteAtomicAlone)->Unit(benchmark::kMicrosecond);
}  // namespace
