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
constexpr const char* kKilledKey = "boss_pig_killed";
constexpr int kMaxFrames = 60 * 180;

app::HostOptions BossOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 13, "Main", kSave); }

bool HoldsCrown() {
    auto* progress = player::progress::PlayerManager::Instance();
    const auto* crown = engine::Assets::Get<player::progress::ItemObject>("key_crown");
    return progress && crown && progress->InventoryContainsItem(crown);
}

class BossBot : test_support::GardenRouteBot {
public:
    explicit BossBot(app::GameHost& host) : GardenRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return waited_ > 60; }
    int frame() const { return frame_; }

private:
    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (std::getenv("BOSS_BOT_TRACE") && frame_ % std::atoi(std::getenv("BOSS_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) hp %d\n", frame_, map.c_str(), at.x, at.y, player->CurrentHealth());
        if (WalkToGarden(host_.runtime(), map, at)) return;
        if (map == "demo_garden") {
            // North of the melon spot and south of the chest, then up into the sty's bunker.
            const Vec2 door = Where(host_.runtime(), "garden_pig");
            if (at.x < 1.4f) GoTo(at, {1.5f, at.y});
            else if (at.y < -4.6f && std::abs(at.x - door.x) > 0.2f) GoTo(at, {at.x, -4.5f});
            else if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, -4.5f});
            else GoTo(at, {door.x, door.y + 1});
            return;
        }
        if (map == "demo_pig_arena") Fight(at);
        else Hold({});
    }

    void Fight(Vec2 at) {
        GameObject* boss = FindNamed(host_.runtime(), "EnemyPigBoss");
        auto* pig = boss ? boss->GetComponent<combat::bosses::PigEnemyController>() : nullptr;
        if (!pig || pig->GetDead()) {
            // The fight is over: pick up the crown once the burst has gone.
            // Along the open row between the pillars, then up to it.
            if (GameObject* crown = FindNamed(host_.runtime(), "RewardCrown")) {
                const Vec2 to = crown->transform().Position().xy();
                if (std::abs(at.x - to.x) > 0.2f && std::abs(at.y + 6.8f) > 0.2f) GoTo(at, {at.x, -6.8f});
                else if (std::abs(at.x - to.x) > 0.2f) GoTo(at, {to.x, -6.8f});
                else GoTo(at, to);
            } else {
                Hold({});
            }
            if (test_support::SaveFlag(kKilledKey) && HoldsCrown()) ++waited_;
            return;
        }
        const Vec2 d = pig->transform().Position().xy() - at;
        if (std::getenv("BOSS_BOT_TRACE") && frame_ % std::atoi(std::getenv("BOSS_BOT_TRACE")) == 0)
            std::printf("  pig (%.2f, %.2f) hp %d charging %d confused %d\n", pig->transform().Position().x,
                        pig->transform().Position().y, pig->GetCurrentHealth(), pig->GetCharging(), pig->GetConfused());
        const float distance = d.Length();
        if (pig->GetCharging() && distance < 5) {
            // Sideways to the charge, towards the roomier side.
            const Vec2 aim = pig->rageAim;
            Vec2 side{-aim.y, aim.x};
            const Vec2 centre{10, -7};
            if ((centre - at).x * side.x + (centre - at).y * side.y < 0) side = side * -1.0f;
            GoTo(at, at + side);
            return;
        }
        // Stand on the pig's row, close while it is dazed, farther while it focuses,
        // face it and throw.
        const Vec2 body = pig->transform().Position().xy() + Vec2{0, 0.4f};
        const float side = at.x < body.x ? -1.0f : 1.0f;
        const float reach = pig->GetConfused() ? 1.6f : 3.0f;
        Vec2 spot = body + Vec2{side * reach, 0};
        if (spot.x < 1.6f || spot.x > 18.4f) spot = body + Vec2{-side * reach, 0};
        if (!GoTo(at, spot) && std::abs(at.y - spot.y) > 0.3f) return;
        if (++beat_ % 12 == 0) {
            Tap(Key::X);
        } else if (beat_ % 12 > 8) {
            Hold({body.x > at.x ? Key::RightArrow : Key::LeftArrow});
        }
    }

    app::GameHost& host_;
    int frame_ = 0, waited_ = 0, beat_ = 0;
};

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
