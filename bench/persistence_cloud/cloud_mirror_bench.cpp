// What the cloud copy adds to the frame thread: a write of a late-game store
// (1,000 mixed records) asked for, landed and reported, with and without the
// cloud saved game open (its text built, handed to the saved games and
// answered). The disk is left out (the writers' write does nothing), so this
// is the frame thread's own work. Budget: the cloud adds at most 0.2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/background_writer.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"
#include "persistence/save/cloud_text.h"
#include "persistence/save/read_write_save_manager.h"

namespace {

namespace fs = std::filesystem;
using persistence::save::ReadWriteSaveManager;

struct CloudStore {
    fs::path dir;
    std::unique_ptr<engine::services::Services> services;
    std::unique_ptr<engine::Runtime> rt;
    ReadWriteSaveManager* manager = nullptr;

    CloudStore(int records, bool signedIn) {
        engine::log::SetStderrEnabled(false);
        engine::files::BackgroundWriter::SetWriteFunctionForTests(
            [](const std::string&, const std::vector<std::uint8_t>&, long long, std::string*) { return true; });
        dir = fs::temp_directory_path() / ("sprout_cloud_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::services::ServicesSettings s;
        s.savedGames.folder = (dir / "cloud").string();
        s.signIn.startSignedIn = signedIn;
        services = std::make_unique<engine::services::Services>(s);
        engine::RuntimeOptions o;
        o.userDir = dir.string();
        rt = std::make_unique<engine::Runtime>(o);
        rt->CreateScene("Managers");
        manager = engine::GameObject::Create("ReadWriteSaveManager")->AddComponent<ReadWriteSaveManager>();
        for (int i = 0; i < records; ++i) {
            const std::string id = std::to_string(i);
            switch (i % 4) {
                case 0: manager->SetData("item_" + id + "_picked_up", i % 3 == 0, false); break;
                case 1: manager->SetData("quest_" + id + "_step", static_cast<std::int32_t>(i * 7), false); break;
                case 2: manager->SetData("timer_" + id, static_cast<float>(i) * 0.25f, false); break;
                default: manager->SetData("npc_" + id + "_name", std::string("Sprout the ") + id, false); break;
            }
        }
        manager->CloudOpenSavedGame();
        Frame();
    }
    ~CloudStore() {
        rt.reset();
        services.reset();
        engine::files::BackgroundWriter::SetWriteFunctionForTests(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The rest of a frame: the write reported (and mirrored), the services' answers.
    void Frame() {
        for (int i = 0; i < 2; ++i) {
            manager->Flush();
            services->Poll();
        }
    }
};

// range(0): 1 with the cloud saved game open, 0 without (not signed in).
void BM_WriteWithCloud(benchmark::State& state) {
    const bool cloud = state.range(0) == 1;
    CloudStore store(1000, cloud);
    if (cloud != store.manager->mySavedGame.IsOpen()) state.SkipWithError("the cloud is not as asked");
    for (auto _ : state) {
        store.manager->Write(false);
        store.Frame();
    }
    state.SetLabel(cloud ? "mirrored to the cloud" : "local only");
}
BENCHMARK(BM_WriteWithCloud)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The cloud text alone, for the same store.
void BM_CloudText(benchmark::State& state) {
    CloudStore store(1000, false);
    store.manager->ListToArray();
    std::string text;
    for (auto _ : state) {
        persistence::save::WriteCloudText(store.manager->dataContainer, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_CloudText)->Unit(benchmark::kMicrosecond);
}  // namespace
