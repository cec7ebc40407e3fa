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
#include "key_bot.h"
#include "map_travel.h"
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

// One leg of the way: walk to a point, then maybe press a key and wait.
struct Leg {
    Vec2 to;
    Key press = Key::None;
    int wait = 0;
    float doneAboveY = 1e9f;  // a teleport: done once the player is north of this
};

class WildsBot : test_support::KeyBot {
public:
    explicit WildsBot(app::GameHost& host) : KeyBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return done_ && waited_ > 120; }
    int frame() const { return frame_; }
    std::string where() const { return map_ + " leg " + std::to_string(leg_) + " target " + std::to_string(target_); }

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
            leg_ = 0;
            timer_ = 0;
            legs_ = LegsOf(map);
        }
        if (std::getenv("WILDS_BOT_TRACE") && frame_ % std::atoi(std::getenv("WILDS_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) leg %zu target %zu hp %d item %s\n", frame_, map.c_str(), at.x, at.y,
                        leg_, target_, player->CurrentHealth(),
                        player->GetActiveItemObject() ? player->GetActiveItemObject()->Name().c_str() : "-");
        if (map != "demo_wilds" && Defend(at)) return;
        if (leg_ < legs_.size()) {
            Walk(at, legs_[leg_]);
            return;
        }
        if (map == "demo_wilds") Fight(at);
        else Hold({});
    }

    // The way through each map, in world positions (tile (c, r) is at (c + 0.5, -(r + 0.5))).
    std::vector<Leg> LegsOf(const std::string& map) {
        if (map == "demo_meadow") {
            // Up above the chests of the start's row, across, and into the north doorway.
            const Vec2 door = Target("meadow_grove");
            return {{{5.5f, door.y - 2}}, {{door.x, door.y - 2}}, {{door.x, door.y + 1}}};
        }
        if (map == "demo_grove") {
            // Along the bottom, up the east side, into the upper doorway.
            const Vec2 door = Target("grove_garden");
            const Vec2 at = player::character::PlayerController::Connected()->transform().Position().xy();
            return {{{door.x - 1, at.y}}, {{door.x - 1, door.y}}, {{door.x + 1, door.y}}};
        }
        if (map == "demo_garden")
            return {
                {{15.3f, -7.5f}, Key::X, 300},  // across the filled hole; water the flame spot: the bramble burns
                {{18.5f, -7.7f}},
                {{19.5f, -9.1f}, Key::X, 20},  // the southern teleporter spot, from above
                {{20.5f, -8.6f}},
                {{20.5f, -7.65f}, Key::X, 90},        // the northern one, across the river
                {{19.5f, -10.6f}, Key::None, 30, -6.5f},  // into the southern crop: over the river
                {{19.2f, -4.4f}},
                {{19.2f, -2.0f}},
                {{20.5f, -2.0f}},
                {{20.5f, 1.0f}},  // the open bomb door to the orchard
            };
        if (map == "demo_orchard") return {{{6.5f, -5.0f}}, {{6.5f, 1.0f}}};  // straight north to the wilds
        if (map == "demo_wilds") return {{{15.5f, -17.0f}, Key::S, 20}};     // in, and the sword out
        return {};
    }

    void Walk(Vec2 at, const Leg& leg) {
        if (phase_ == 0) {
            if (at.y > leg.doneAboveY || GoTo(at, leg.to)) {
                Hold({});
                phase_ = 1;
                timer_ = 0;
            }
            return;
        }
        Hold({});
        if (++timer_ == 8 && leg.press != Key::None) Tap(leg.press);
        if (timer_ > 8 + leg.wait) {
            ++leg_;
            phase_ = 0;
            timer_ = 0;
        }
    }

    // On the way: an enemy in the player's path is faced and struck (sword out
    // first) until it is gone, rather than walked into again and again.
    bool Defend(Vec2 at) {
        GameObject* enemy = nullptr;
        for (engine::Scene* scene : host_.runtime().Scenes())
            for (GameObject* root : scene->roots())
                if (!enemy) enemy = NearEnemy(root, at);
        if (!enemy) {
            if (!swordOut_) return false;
            // The can back in hand for the garden (a swap waits for the tool to come back).
            auto* player = player::character::PlayerController::Connected();
            const auto* item = player ? player->GetActiveItemObject() : nullptr;
            if (item && item->Name() == "active_watering") {
                swordOut_ = false;
                return false;
            }
            Hold({});
            if (++timer_ % 10 == 0) Tap(Key::S);
            return true;
        }
        if (!swordOut_) {
            Tap(Key::S);
            swordOut_ = true;
            return true;
        }
        const Vec2 delta = enemy->transform().Position().xy() - at;
        std::vector<Key> face;
        if (std::fabs(delta.x) >= std::fabs(delta.y)) face.push_back(delta.x < 0 ? Key::LeftArrow : Key::RightArrow);
        else face.push_back(delta.y < 0 ? Key::DownArrow : Key::UpArrow);
        Hold(face);
        if (++timer_ % 12 == 0) Tap(Key::X);
        return true;
    }
    static GameObject* NearEnemy(GameObject* g, Vec2 at) {
        if (!g->activeInHierarchy()) return nullptr;
        if (g->tag() == "Enemy" && (g->transform().Position().xy() - at).Length() < 1.3f) return g;
        for (GameObject* child : g->children())
            if (GameObject* hit = NearEnemy(child, at)) return hit;
        return nullptr;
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

    Vec2 Target(std::string_view name) {
        GameObject* g = FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() : Vec2{};
    }

    app::GameHost& host_;
    std::string map_;
    std::vector<Leg> legs_;
    size_t leg_ = 0, target_ = 0;
    int phase_ = 0, frame_ = 0, timer_ = 0, waited_ = 0;
    bool done_ = false, swordOut_ = false;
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
