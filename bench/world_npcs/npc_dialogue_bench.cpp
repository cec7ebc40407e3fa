// Talking to an NPC in the booted game (the real GameHost, "Main", the
// village): from the interaction to the dialogue's first letter, that is the
// NPC's turn, the popup's creation (or reuse: it is a kept popup) and set-up,
// and the one frame in which the typewriter shows the first letter. Goal under
// 2 ms of CPU time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_map.h"
#include "core/maps/player_spawner_controller.h"
#include "core/seams/core_maps.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene.h"
#include "player/character/player_controller.h"
#include "map_travel.h"
#include "scene_search.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "world/npcs/npc_controller.h"

namespace {

using test_support::FindNamed;

namespace fs = std::filesystem;

// Boots the game in a data directory of its own and walks it into the village. A constructor can't
// return failure, so each way out short of success fills `error`; `elder` may be used only while
// `error` is empty.
struct Village {
    std::string dataDir;
    std::unique_ptr<app::GameHost> host;
    world::npcs::NPCController* elder = nullptr;
    std::string error;

    Village() {
        // The process id keeps two runs at the same time apart. Within one process the name
        // repeats, so the directory is emptied before each boot and no save carries over.
        dataDir = (fs::temp_directory_path() / ("sprout_bench_npcs_" + std::to_string(::getpid()))).string();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir;
        o.scene = "Main";
        o.seed = 7;
        host = std::make_unique<app::GameHost>(o);
        if (!host->Boot()) {
            error = "the game did not boot";
            return;
        }
        host->Step();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        engine::Runtime& rt = host->runtime();
        if (!test_support::TravelTo(*host, {"demo_village", "meadow_village"})) {
            error = "no way into the village";
            return;
        }
        host->Steps(10);
        if (engine::Scene* main = rt.FindScene("Main"))
            for (engine::GameObject* root : main->roots())
                if (engine::GameObject* go = FindNamed(root, "Elder")) elder = go->GetComponent<world::npcs::NPCController>();
        if (!elder) error = "no elder in the village";
    }
    ~Village() {
        // The host goes first, because members are otherwise destroyed only after this body, when
        // its data directory would already be gone. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        host.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        engine::log::SetStderrEnabled(true);
    }
};

void BM_TalkToFirstLetter(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; each
    // call boots a new village, outside the timed loop.
    Village village;
    if (!village.error.empty()) {
        state.SkipWithError(village.error.c_str());
        return;
    }
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    for (auto _ : state) {
        // Only these two calls are timed.
        village.elder->Interact();
        village.host->Step();
        state.PauseTiming();
        auto* popup = dynamic_cast<ui::dialogue::DialoguePopupController*>(game->GetCurrentPopup());
        // The cast also gives null when no popup is open. An index of 0 means the frame showed no
        // letter yet.
        if (!popup || popup->GetTypewriterIndex() < 1) {
            state.SkipWithError("the dialogue did not open on its first letter");
            break;
        }
        // Closed untimed, with two frames to settle, so the next Interact starts without an open
        // dialogue.
        game->LosePopup();
        village.host->Steps(2);
        state.ResumeTiming();
    }
}
// Process CPU time counts the work of every thread, not just this one.
BENCHMARK(BM_TalkToFirstLetter)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
