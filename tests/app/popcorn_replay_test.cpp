// A bouncing boss fight, played from a replay file: starting from a save with
// the watering can, the sword and three more hearts, the player walks through
// the garden into the orchard and up its north-west bunker into the popcorn's
// pen, and beats the popcorn by throwing the sword along its row or column
// while keeping out of its way.
//
// The replay (tests/fixtures/replays/boss_popcorn.txt) was recorded by a bot
// that presses the keys a player would. When the pen or the popcorn changes,
// record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordPopcornReplay*'
//
// POPCORN_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "combat/bosses/popcorn_enemy_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
#include "popcorn_bot.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/boss_popcorn.txt";
constexpr const char* kSave = "tests/fixtures/saves/popcorn.save.txt";
constexpr const char* kKilledKey = test_support::kPopcornKilledKey;

using test_support::PopcornBot;

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(PopcornReplay, DISABLED_RecordPopcornReplay) {
    test_support::TempDir dir;
    app::HostOptions o = test_support::BotHostOptions(dir.Path(), 13, "Main", kSave);
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    int frames = 0;
    {
        PopcornBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame();
        EXPECT_TRUE(test_support::SaveFlag(kKilledKey));
        frames = bot.frame();
    }
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: --scene Main --seed 13 --frames " + std::to_string(frames + 20) +
                                                           "\n# save: ../saves/popcorn.save.txt\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

// The replay beats the popcorn: its defeat is remembered and it is gone.
TEST(PopcornReplay, BeatsThePopcorn) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    ASSERT_EQ(test_support::CurrentMapIndex(), "demo_popcorn_arena") << "the replay no longer ends in the pen: record it again";
    EXPECT_TRUE(test_support::SaveFlag(kKilledKey));
    EXPECT_EQ(FindNamed(p.host->runtime(), "EnemyPopcorn"), nullptr);
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

}  // namespace
