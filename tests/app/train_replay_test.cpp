// The train, played from a replay file: starting from a save at the station,
// the player boards, rides every car of the first loop (reading the
// conductor's radio lines), takes a trinket in the trinket room, beats the
// conductor onion in the last car (whose way on opens once it has jumped off)
// and rides on into the second loop. The run must end there with a trinket
// held, "attempted_train" and "completed_train" in the store.
//
// The replay (tests/fixtures/replays/train.txt) was recorded by the bot below.
// When the station or the cars change so that it no longer gets through,
// record it again with
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordTrainReplay*'
// and re-pin it in golden_replay_test.cpp.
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
#include "combat/conductor/conductor_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "key_bot.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "train/run/train_manager.h"
#include "train/trinkets/trinket_pedestal_controller.h"

namespace {

using engine::Vec2;
using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/train.txt";
constexpr const char* kSave = "tests/fixtures/saves/train.save.txt";
constexpr int kMaxFrames = 60 * 180;

// Rides the train the way a player would: to each map's exit, through the
// radio lines, and to a pedestal in the trinket room.
class TrainBot : test_support::KeyBot {
public:
    explicit TrainBot(app::GameHost& host) : host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const {
        const auto* train = train::run::TrainManager::Instance();
        return train && train->GetLoop() == 1 && !train->GetHeldTrinkets().empty() && !core::seams::IsSceneLoading() &&
               player::character::PlayerController::Connected();
    }
    int frame() const { return frame_; }

private:
    void Decide() {
        ++timer_;
        auto* player = player::character::PlayerController::Connected();
        auto* gm = core::hub::GameManager::Instance();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        if (gm && gm->GetCurrentPopup()) {  // the radio: read it through
            Hold({});
            if (timer_ % 20 == 0) Tap(Key::Z);
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        const auto* train = train::run::TrainManager::Instance();
        if (map == "train_car_trinkets" && train && train->GetHeldTrinkets().empty()) {
            if (engine::GameObject* pedestal = Pedestal()) {
                const Vec2 to = pedestal->transform().Position().xy();
                GoTo(at, to);
                const float dx = to.x - at.x, dy = to.y - at.y;
                if (dx * dx + dy * dy < 1.5f && timer_ % 20 == 0) Tap(Key::Z);  // at it, though it may block the last step
                return;
            }
        }
        if (map == "train_car_conductor") {
            if (Fight(at)) return;
        }
        const char* exitName = map == "demo_station" ? "station_train" : map == "train_car_conductor" ? "ConductorExitPad" : "exit";
        engine::GameObject* exit = test_support::FindNamed(host_.runtime(), exitName);
        if (!exit) {
            Hold({});
            return;
        }
        GoTo(at, exit->transform().Position().xy());
        if (map != "demo_station" && timer_ % 30 == 0) Tap(Key::X);  // the sword clears the way
    }

    // The conductor: keep off the row of its dashes, else stand on its row a
    // sword's throw away, face it and throw. False once it is gone.
    bool Fight(Vec2 at) {
        engine::GameObject* boss = test_support::FindNamed(host_.runtime(), "EnemyConductorOnion");
        auto* onion = boss ? boss->GetComponent<combat::conductor::ConductorOnionEnemyController>() : nullptr;
        if (!onion) return false;
        const Vec2 o = onion->transform().Position().xy();
        if (std::getenv("TRAIN_BOT_TRACE") && frame_ % std::atoi(std::getenv("TRAIN_BOT_TRACE")) == 0)
            std::printf("frame %d at (%.2f, %.2f) hp %d, conductor (%.2f, %.2f) hp %d dashing %d\n", frame_, at.x, at.y,
                        player::character::PlayerController::Connected()->CurrentHealth(), o.x, o.y,
                        onion->GetCurrentHealth(), onion->GetDashing());
        if (onion->GetJumpingAway() || o.y > 100) {
            Hold({});
            return true;
        }
        if (onion->GetDashing()) {  // off its row, towards the roomier side
            GoTo(at, {at.x, o.y > -6 ? -9.5f : -2.5f});
            return true;
        }
        const float side = at.x < o.x ? -1.0f : 1.0f;
        Vec2 spot{o.x + side * 2.5f, o.y + 0.3f};
        if (spot.x < 2 || spot.x > 22) spot.x = o.x - side * 2.5f;
        const bool there = GoTo(at, spot);
        if (++beat_ % 14 == 0 && (there || std::abs(at.y - spot.y) < 0.4f)) Tap(Key::X);
        else if (beat_ % 14 > 10) Hold({o.x > at.x ? Key::RightArrow : Key::LeftArrow});
        return true;
    }

    // The first pedestal still offering a trinket.
    engine::GameObject* Pedestal() {
        for (const char* name : {"Pedestal1", "Pedestal2", "Pedestal3"})
            if (engine::GameObject* g = test_support::FindNamed(host_.runtime(), name))
                if (auto* p = g->GetComponent<train::trinkets::TrinketPedestalController>(); p && p->trinketObject) return g;
        return nullptr;
    }

    app::GameHost& host_;
    int frame_ = 0, timer_ = 0, beat_ = 0;
};

// Records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(TrainReplay, DISABLED_RecordTrainReplay) {
    test_support::TempDir dir;
    app::HostOptions o = test_support::BotHostOptions(dir.Path(), 5, "Main", kSave);
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    TrainBot bot(host);
    while (bot.Step()) {
    }
    EXPECT_TRUE(bot.Finished()) << "stuck at frame " << bot.frame() << " in " << test_support::CurrentMapIndex();
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: --scene Main --seed 5 --frames " +
                                                           std::to_string(bot.frame() + 20) +
                                                           "\n# save: ../saves/train.save.txt\n"));
    std::printf("recorded %d frames to %s\n", bot.frame(), kReplay);
}

TEST(TrainReplay, RidesAWholeLoopTakesATrinketBeatsTheConductorAndEntersTheSecondLoop) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    test_support::TempDir dir;
    app::HostOptions o;
    std::string error;
    const std::vector<std::string> args = {"--headless", "--replay", kReplay};
    ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
    ASSERT_TRUE(app::ApplyReplayHeader(args, o, error)) << error;
    EXPECT_EQ(o.saveText, kSave) << "the replay starts from its save at the station";
    o.gameData = "data";
    o.dataDir = dir.Path();
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    host.Run();
    const auto* train = train::run::TrainManager::Instance();
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(train->GetInTrain()) << "the replay no longer stays on the train: record it again";
    EXPECT_EQ(train->GetLoop(), 1);
    EXPECT_EQ(test_support::CurrentMapIndex(), train->maps.front()->Index);
    EXPECT_EQ(train->GetHeldTrinkets().size(), 1u);
    EXPECT_TRUE(train->GetAttemptedTrain());
    auto* store = core::base::Seam<core::seams::SaveStore>::Get();
    EXPECT_TRUE(store && store->GetData("completed_train", false, false)) << "the conductor was beaten on the way";
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    engine::log::SetStderrEnabled(true);
}

}  // namespace
