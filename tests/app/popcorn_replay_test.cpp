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
#include "orchard_route.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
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
constexpr const char* kKilledKey = "boss_popcorn_killed";
constexpr int kMaxFrames = 60 * 240;

class PopcornBot : test_support::OrchardRouteBot {
public:
    explicit PopcornBot(app::GameHost& host) : OrchardRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return waited_ > 60; }
    int frame() const { return frame_; }
    std::string where() const { return map_ + " leg " + std::to_string(LegIndex()); }

private:
    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (map != map_) {
            map_ = map;
            RestartLegs();
            legs_ = LegsToOrchard(host_.runtime(), map);
            if (map == "demo_orchard") {
                // Into the north-west bunker.
                const Vec2 door = Where(host_.runtime(), "orchard_popcorn");
                legs_ = {{{at.x, -3.5f}}, {{door.x, -3.5f}}, {{door.x, door.y + 1}}};
            }
        }
        if (std::getenv("POPCORN_BOT_TRACE") && frame_ % std::atoi(std::getenv("POPCORN_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) leg %zu hp %d\n", frame_, map.c_str(), at.x, at.y, LegIndex(),
                        player->CurrentHealth());
        if (map == "demo_popcorn_arena") {
            Fight(*player, at);
            return;
        }
        if (Defend(host_.runtime(), at)) return;
        if (!WalkLegs(at, legs_)) Hold({});
    }

    void Fight(player::character::PlayerController& player, Vec2 at) {
        ++beat_;
        GameObject* boss = FindNamed(host_.runtime(), "EnemyPopcorn");
        auto* popcorn = boss ? boss->GetComponent<combat::bosses::PopcornEnemyController>() : nullptr;
        if (!popcorn || popcorn->GetDead()) {
            Hold({});
            if (test_support::SaveFlag(kKilledKey)) ++waited_;
            return;
        }
        const auto* item = player.GetActiveItemObject();
        if (!item || item->Name() != "active_sword") {
            Hold({});
            if (beat_ % 10 == 0) Tap(Key::S);
            return;
        }
        const Vec2 body = popcorn->transform().Position().xy() + Vec2{0, 0.6f};
        const Vec2 d = body - at;
        if (std::getenv("POPCORN_BOT_TRACE") && frame_ % std::atoi(std::getenv("POPCORN_BOT_TRACE")) == 0)
            std::printf("  popcorn (%.2f, %.2f) hp %d\n", body.x, body.y, popcorn->GetCurrentHealth());
        if (d.Length() < 2.8f) {
            // Out of its way: away from it, along the side it is not coming from.
            Vec2 away = d * (-1.0f / std::max(d.Length(), 0.01f));
            const Vec2 dir{popcorn->spinDirection.x, popcorn->spinDirection.y};
            if (away.x * dir.x + away.y * dir.y > 0) away = Vec2{-dir.y, dir.x} * (away.x * -dir.y + away.y * dir.x > 0 ? 1.0f : -1.0f);
            Vec2 to = at + away * 2;
            to.x = std::clamp(to.x, 1.6f, 18.4f);
            to.y = std::clamp(to.y, -12.4f, -1.6f);
            GoTo(at, to);
            return;
        }
        // Face it along whichever line it is closer to and throw.
        std::vector<Key> face;
        if (std::fabs(d.y) < 0.8f) face.push_back(d.x < 0 ? Key::LeftArrow : Key::RightArrow);
        else if (std::fabs(d.x) < 0.8f) face.push_back(d.y < 0 ? Key::DownArrow : Key::UpArrow);
        if (!face.empty()) {
            Hold(face);
            if (beat_ % 8 == 0) Tap(Key::X);
            return;
        }
        // Onto its row or its column, whichever is nearer, keeping inside the pen.
        Vec2 to = std::fabs(d.y) < std::fabs(d.x) ? Vec2{at.x, body.y} : Vec2{body.x, at.y};
        to.x = std::clamp(to.x, 1.6f, 18.4f);
        to.y = std::clamp(to.y, -12.4f, -1.6f);
        GoTo(at, to);
        if (beat_ % 30 == 0) Tap(Key::X);  // also moves a cutscene along
    }

    app::GameHost& host_;
    std::string map_;
    std::vector<Leg> legs_;
    int frame_ = 0, waited_ = 0, beat_ = 0;
};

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
