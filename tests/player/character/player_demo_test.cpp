// The player demo scene booted by the real host, driven by a replay file:
// walking picks up the shovel, X throws it, Z trips, and Z beside the chest
// opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/host/game_host.h"
#include "engine/base/log.h"
#include "engine/scene/asset.h"
#include "player/character/player_controller.h"
#include "player/character/tool_controller.h"
#include "player/progress/player_manager.h"

namespace player::character::test {
namespace {

struct DemoRun {
    std::unique_ptr<app::GameHost> host;
    PlayerController* player = nullptr;
};

DemoRun Boot(const std::string& tag) {
    DemoRun run;
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = (std::filesystem::temp_directory_path() / ("sprout-player-demo-" + tag + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(o.dataDir);
    o.scene = "PlayerDemo";
    o.inputFile = "tests/fixtures/replays/player_demo.txt";
    run.host = std::make_unique<app::GameHost>(o);
    if (!run.host->Boot()) return run;
    run.host->Steps(1);
    run.player = PlayerController::Connected();
    return run;
}

TEST(PlayerDemo, ReplayWalksThrowsTripsAndOpensTheChest) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture logs;
    DemoRun run = Boot("a");
    ASSERT_NE(run.player, nullptr);
    for (const engine::LogEntry& e : logs.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    const auto* shovel = engine::Assets::Get<progress::ItemObject>("active_shovel");
    const auto* sword = engine::Assets::Get<progress::ItemObject>("active_sword");

    run.host->Steps(75);  // up and right: the shovel is picked up on the way
    EXPECT_TRUE(progress->InventoryContainsItem(shovel));
    run.host->Steps(2);  // X
    ASSERT_TRUE(run.player->UsingTool());
    auto* tool = dynamic_cast<ToolController*>(run.player->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->GetPries());

    run.host->Steps(140 - 77);
    EXPECT_FALSE(run.player->UsingTool());
    const float x = run.player->transform().Position().x;
    run.host->Steps(5);
    EXPECT_TRUE(run.player->GetTripping());
    EXPECT_GT(run.player->transform().Position().x, x + 0.1f);

    run.host->Steps(275 - 145);
    EXPECT_TRUE(progress->InventoryContainsItem(sword)) << "the chest gave its sword";
    engine::log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace player::character::test
