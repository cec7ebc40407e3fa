// The wilds, played from a replay file: starting from a save with the
// watering can, the sword, the garden's hole filled and its bomb door open,
// the player walks from the meadow through the grove into the garden, burns
// the bramble and crosses the river on the teleporter crops, goes through the
// orchard into the wilds, swaps to the sword and beats the worm, the bunnies,
// the chicken and the cupcake, whose cherry it picks up.
//
// The replay (tests/fixtures/replays/wilds.txt) was recorded by a steering bot
// that presses the keys a player would. When the wilds change, record it again:
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordWildsReplay*'
//
// WILDS_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "combat/life/enemy_base.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "map_travel.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "wilds_bot.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/wilds.txt";
constexpr const char* kSave = "tests/fixtures/saves/wilds.save.txt";
using test_support::kWildsTargets;
using test_support::WildsBot;
constexpr const char* kCherryKey = test_support::kWildsCherryKey;
const auto& kTargets = kWildsTargets;

app::HostOptions WildsOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 13, "Main", kSave); }

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(WildsReplay, DISABLED_RecordWildsReplay) {
    test_support::TempDir dir;
    app::HostOptions o = WildsOptions(dir.Path());
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    WildsBot bot(host);
    while (bot.Step()) {
    }
    EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame();
    EXPECT_TRUE(test_support::SaveFlag(kCherryKey));
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: --scene Main --seed 13 --frames " +
                                                           std::to_string(bot.frame() + 20) +
                                                           "\n# save: ../saves/wilds.save.txt\n"));
    std::printf("recorded %d frames to %s\n", bot.frame(), kReplay);
}

// The replay beats its targets in the wilds and leaves the cupcake's cherry in the store.
TEST(WildsReplay, BeatsTheWildsAndKeepsTheCherry) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    test_support::TempDir dir;
    app::HostOptions o;
    std::string error;
    const std::vector<std::string> args = {"--headless", "--state", "--replay", kReplay};
    ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
    ASSERT_TRUE(app::ApplyReplayHeader(args, o, error)) << error;
    EXPECT_EQ(o.saveText, kSave) << "the replay starts from its save";
    o.printState = true;
    o.gameData = "data";
    o.dataDir = dir.Path();
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    host.Run();
    ASSERT_EQ(test_support::CurrentMapIndex(), "demo_wilds") << "the replay no longer ends in the wilds: record it again";
    for (const char* name : kTargets) EXPECT_EQ(FindNamed(host.runtime(), name), nullptr) << name << " still stands";
    EXPECT_NE(FindNamed(host.runtime(), "Snail"), nullptr) << "the others are left alone";
    const std::string state = host.StateSummary();
    EXPECT_NE(state.find(std::string("\"") + kCherryKey + "\" True"), std::string::npos) << state;
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    engine::log::SetStderrEnabled(true);
}

}  // namespace
