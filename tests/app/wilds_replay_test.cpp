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
#include "orchard_route.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/wilds.txt";
constexpr const char* kSave = "tests/fixtures/saves/wilds.save.txt";
constexpr const char* kCherryKey = "item_key_cherry_picked_up";
constexpr int kMaxFrames = 60 * 150;
// The wilds' enemies the bot beats, in order (object names in the map).
const char* const kTargets[] = {"Worm", "BunnyA", "BunnyB", "Chicken", "Cupcake"};

class WildsBot : test_support::OrchardRouteBot {
public:
    explicit WildsBot(app::GameHost& host) : OrchardRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return done_ && waited_ > 120; }
    int frame() const { return frame_; }
    std::string where() const { return map_ + " leg " + std::to_string(LegIndex()) + " target " + std::to_string(target_); }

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
            timer_ = 0;
            legs_ = LegsOf(map);
        }
        if (std::getenv("WILDS_BOT_TRACE") && frame_ % std::atoi(std::getenv("WILDS_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) leg %zu target %zu hp %d item %s\n", frame_, map.c_str(), at.x, at.y,
                        LegIndex(), target_, player->CurrentHealth(),
                        player->GetActiveItemObject() ? player->GetActiveItemObject()->Name().c_str() : "-");
        if (map != "demo_wilds" && Defend(host_.runtime(), at)) return;
        if (WalkLegs(at, legs_)) return;
        if (map == "demo_wilds") Fight(at);
        else Hold({});
    }

    // The way through each map, in world positions (tile (c, r) is at (c + 0.5, -(r + 0.5))).
    std::vector<Leg> LegsOf(const std::string& map) {
        if (std::vector<Leg> legs = LegsToOrchard(host_.runtime(), map); !legs.empty()) return legs;
        if (map == "demo_orchard") return {{{6.5f, -5.0f}}, {{6.5f, 1.0f}}};  // straight north to the wilds
        if (map == "demo_wilds") return {{{15.5f, -17.0f}, Key::S, 20}};     // in, and the sword out
        return {};
    }

    // Close in on the next target, face it and swing; then pick up what it dropped.
    void Fight(Vec2 at) {
        while (target_ < std::size(kTargets) && !FindNamed(host_.runtime(), kTargets[target_])) ++target_;
        if (target_ >= std::size(kTargets)) {
            // The cherry: walk over it, then wait.
            GameObject* cherry = FindNamed(host_.runtime(), "CupcakeCherry");
            if (cherry && !test_support::SaveFlag(kCherryKey)) {
                GoTo(at, cherry->transform().Position().xy() + Vec2{0, 0.3f});
                return;
            }
            Hold({});
            done_ = true;
            ++waited_;
            return;
        }
        GameObject* enemy = FindNamed(host_.runtime(), kTargets[target_]);
        const Vec2 to = enemy->transform().Position().xy() + Vec2{0, 0.3f};
        const Vec2 delta = to - at;
        ++timer_;
        if (delta.Length() > 1.4f) {
            GoTo(at, to);
            return;
        }
        // Face it: the arrows towards it for a frame or two, then swing.
        std::vector<Key> face;
        if (std::fabs(delta.x) >= std::fabs(delta.y)) face.push_back(delta.x < 0 ? Key::LeftArrow : Key::RightArrow);
        else face.push_back(delta.y < 0 ? Key::DownArrow : Key::UpArrow);
        Hold(face);
        if (timer_ % 12 == 0) Tap(Key::X);
    }

    app::GameHost& host_;
    std::string map_;
    std::vector<Leg> legs_;
    size_t target_ = 0;
    int frame_ = 0, timer_ = 0, waited_ = 0;
    bool done_ = false;
};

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
