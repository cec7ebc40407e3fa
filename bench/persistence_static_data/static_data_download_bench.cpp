// What a static-data download under way adds to a frame: the web client's
// poll and the manager's waiting routine, against the same frame with the
// download over. The server holds its answer back for the whole run, so
// every measured frame is one in which the download is still open.
// Goal: no more than 50 µs above the idle frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/net/web_client.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "local_http_server.h"
#include "persistence/static_data/static_data_manager.h"

namespace {

using persistence::static_data::StaticDataManager;

struct Game {
    testing_support::LocalHttpServer server;
    engine::net::WebClient web;
    std::unique_ptr<engine::Runtime> rt;
    StaticDataManager* manager = nullptr;

    explicit Game(bool downloading) {
        engine::log::SetStderrEnabled(false);
        server.Route("/held/1.1.2.json", testing_support::Slow(3600));
        rt = std::make_unique<engine::Runtime>();  // preferences in memory
        rt->SetActiveScene(rt->CreateScene("Managers"));
        manager = engine::GameObject::Create("StaticDataManager")->AddComponent<StaticDataManager>();
        manager->rootUrl = downloading ? server.Url("/held/") : "";
        manager->timeoutSeconds = 3600;
        for (int i = 0; i < 10; ++i) Frame();
    }
    void Frame() {
        web.Poll();
        rt->Frame(1.0 / 60);
    }
};

// range(0): 1 while the download is under way, 0 once it is over (idle).
void BM_FrameDuringDownload(benchmark::State& state) {
    const bool downloading = state.range(0) == 1;
    Game game(downloading);
    if (game.manager->IsDownloading() != downloading) state.SkipWithError("the download is not as asked");
    for (auto _ : state) game.Frame();
    if (game.manager->IsDownloading() != downloading) state.SkipWithError("the download ended during the run");
}
BENCHMARK(BM_FrameDuringDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
