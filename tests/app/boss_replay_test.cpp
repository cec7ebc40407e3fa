// A boss fight, played from a replay file: starting from a save with the
// sword and three more hearts, the player walks from the meadow through the
// grove into the garden and up its northern bunker into the pig's sty, beats
// the king pig (throwing the sword while it focuses, stepping aside when it
// charges) and picks up the crown it leaves.
//
// The replay (tests/fixtures/replays/boss_pig.txt) was recorded by a bot that
// presses arrow keys and X like a player would. When the arena or the pig
// changes, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordBossReplay*'
//
// BOSS_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "combat/bosses/pig_enemy_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "garden_route.h"
#include "persistence/save/read_write_save_manager.h"
#include "pig_bot.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/boss_pig.txt";
constexpr const char* kSave = "tests/fixtures/saves/boss.save.txt";
constexpr const char* kKilledKey = test_support::kPigKilledKey;

app::HostOptions BossOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 13, "Main", kSave); }

using test_support::BossBot;
using test_support::HoldsCrown;

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(BossReplay, DISABLED_RecordBossReplay) {
    test_support::TempDir dir;
    app::HostOptions o = BossOptions(dir.Path());
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    int frames = 0;
    {
        BossBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck at frame " << bot.frame() << ", map " << test_support::CurrentMapIndex();
        EXPECT_TRUE(test_support::SaveFlag(kKilledKey));
        EXPECT_TRUE(HoldsCrown());
        frames = bot.frame();
    }
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: --scene Main --seed 13 --frames " + std::to_string(frames + 20) +
                                                           "\n# save: ../saves/boss.save.txt\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

// The replay beats the pig: its defeat is remembered and its crown is held.
TEST(BossReplay, BeatsThePigAndTakesItsCrown) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    ASSERT_EQ(test_support::CurrentMapIndex(), "demo_pig_arena") << "the replay no longer ends in the sty: record it again";
    EXPECT_TRUE(test_support::SaveFlag(kKilledKey));
    EXPECT_TRUE(HoldsCrown());
    EXPECT_EQ(FindNamed(p.host->runtime(), "EnemyPigBoss"), nullptr);
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

}  // namespace
