// The village, played from a replay file: from the meadow the player walks
// south into the village, talks to each character, takes the baker's gift
// and runs Fern's errand (the cherry, the notice on the mission board, the
// shovel from the shed chest) to its end.
//
// The replay (tests/fixtures/replays/village.txt) was recorded by a steering
// bot that presses arrow keys and Z like a player would. When the village
// changes, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordVillageReplay*'
//
// which writes the file anew and checks that the errand was completed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/raw_event.h"
#include "engine/object/game_object.h"
#include "key_bot.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using test_support::FindNamed;

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/village.txt";
constexpr int kMaxFrames = 60 * 150;

app::HostOptions VillageOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 7, "Main"); }

bool PopupUp() {
    auto* gm = core::hub::GameManager::Instance();
    return gm && gm->GetCurrentPopup();
}

// Whom to talk to, where to stand (from their position), and, for what
// opens no dialogue, the save flag that says it is done.
struct Visit {
    const char* name;
    Vec2 stand;
    const char* doneFlag = nullptr;
};
const Vec2 kBelow{0.0f, -1.0f}, kAbove{0.0f, 1.2f};
const std::vector<Visit> kPlan = {
    {"Elder", kBelow},  {"Kid", kBelow},         {"Baker", kBelow},
    {"Farmer", kBelow},  // the cherry
    {"Farmer", kBelow},  // what next: the board
    {"MissionBoard", kBelow, "mission_board_village_looked"},
    {"Farmer", kBelow},  // the board read
    {"Farmer", kBelow},  // what next: the shovel
    {"Sage", kAbove},  // greeting
    {"Sage", kAbove},  // advice
    {"Guard", kAbove},
    {"ShedChest", kAbove, "item_active_shovel_picked_up"},
    {"Farmer", kBelow},  // the shovel: the errand is done
    {"Farmer", kBelow},  // after
    {"Kid", kBelow},
};


constexpr float kStreetY = -6.5f;

// Walks the player to each character in turn along the village street,
// talks (Z) and reads every dialogue to its end (Z again).
class VillageBot : test_support::KeyBot {
public:
    explicit VillageBot(app::GameHost& host) : host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return next_ >= kPlan.size() && waited_ > 60; }
    int frame() const { return frame_; }
    size_t done() const { return next_; }

private:
    enum class Phase { Walk, Settle, Talk, Read };

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        if (test_support::CurrentMapIndex() == "demo_meadow") {
            // South through the meadow's lower doorway.
            const Vec2 door = Target("meadow_village", {});
            if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y - 1});
            return;
        }
        if (test_support::CurrentMapIndex() != "demo_village") {
            Hold({});
            return;
        }
        if (next_ >= kPlan.size()) {
            Hold({});
            ++waited_;
            return;
        }
        const Visit& visit = kPlan[next_];
        switch (phase_) {
        case Phase::Walk:
            if (Walk(at, Target(visit.name, visit.stand))) {
                phase_ = Phase::Settle;
                timer_ = 0;
            }
            break;
        case Phase::Settle:
            Hold({});
            if (++timer_ > 20) {
                phase_ = Phase::Talk;
                timer_ = 0;
            }
            break;
        case Phase::Talk:
            Hold({});
            if (PopupUp()) {
                phase_ = Phase::Read;
                timer_ = 0;
            } else if (visit.doneFlag && test_support::SaveFlag(visit.doneFlag)) {
                Advance();
            } else if (timer_++ % 20 == 0) {
                Tap(Key::Z);
            }
            break;
        case Phase::Read:
            Hold({});
            if (!PopupUp()) {
                if (!visit.doneFlag || test_support::SaveFlag(visit.doneFlag)) Advance();
                else phase_ = Phase::Talk;
            } else if (timer_++ % 8 == 7) {
                // The pointer press reads the text on too, also while the
                // popup hides the touch controls (which silences the keys).
                Tap(Key::Z);
                Click();
            }
            break;
        }
    }

    void Advance() {
        ++next_;
        phase_ = Phase::Walk;
        timer_ = 0;
    }

    // Along the street: down or up to it, across, then up or down to `to`.
    bool Walk(Vec2 at, Vec2 to) {
        if (std::abs(at.x - to.x) <= 0.2f) return GoTo(at, to);
        if (std::abs(at.y - kStreetY) > 0.2f) GoTo(at, {at.x, kStreetY});
        else GoTo(at, {to.x, kStreetY});
        return false;
    }

    Vec2 Target(std::string_view name, Vec2 offset) {
        GameObject* g = FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() + offset : Vec2{};
    }

    app::GameHost& host_;
    size_t next_ = 0;
    Phase phase_ = Phase::Walk;
    int frame_ = 0, timer_ = 0, waited_ = 0;
};

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(VillageReplay, DISABLED_RecordVillageReplay) {
    test_support::TempDir dir;
    app::HostOptions o = VillageOptions(dir.Path());
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    VillageBot bot(host);
    while (bot.Step()) {
    }
    EXPECT_TRUE(bot.Finished()) << "stuck at visit " << bot.done() << " at frame " << bot.frame() << ", map "
                                << test_support::CurrentMapIndex();
    EXPECT_TRUE(test_support::SaveFlag("quest_village_errand_completed"));
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --seed 7 --scene Main --frames " + std::to_string(bot.frame() + 20) + "\n"));
    std::printf("recorded %d frames to %s\n", bot.frame(), kReplay);
}

TEST(VillageReplay, TalksToEveryoneTakesTheGiftAndCompletesTheErrand) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    test_support::TempDir dir;
    app::HostOptions o = VillageOptions(dir.Path());
    o.inputFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    ASSERT_NE(save, nullptr);

    bool sawVillage = false, hadCherry = false;
    const auto* cherry = engine::Assets::Get<player::progress::ItemObject>("key_cherry");
    ASSERT_NE(cherry, nullptr);
    for (int frame = 0; frame < kMaxFrames && !(test_support::SaveFlag("npc_kid_after_interacted") && !PopupUp()); ++frame) {
        host.Step();
        sawVillage = sawVillage || test_support::CurrentMapIndex() == "demo_village";
        if (auto* progress = player::progress::PlayerManager::Instance())
            hadCherry = hadCherry || progress->InventoryContainsItem(cherry);
    }
    host.Steps(30);
    ASSERT_TRUE(sawVillage) << "the replay no longer reaches the village: record it again";
    EXPECT_EQ(test_support::CurrentMapIndex(), "demo_village");

    // Each kind of character left its mark.
    EXPECT_TRUE(test_support::SaveFlag("npc_elder_hello_interacted"));             // Basic
    EXPECT_TRUE(test_support::SaveFlag("npc_kid_before_interacted"));              // Identifier, before the errand
    EXPECT_TRUE(test_support::SaveFlag("npc_kid_after_interacted"));               // and after it
    EXPECT_TRUE(test_support::SaveFlag("given_baker_cherry"));                     // Give
    EXPECT_TRUE(hadCherry) << "the baker's dialogue did not hand over the cherry";
    EXPECT_TRUE(test_support::SaveFlag("mission_board_village_looked"));           // the board's popup
    for (int n = 0; n < 3; ++n) {
        const std::string step = "quest_village_errand_step_" + std::to_string(n);
        EXPECT_TRUE(save->GetData(step + "_explained", false, false) || n == 0) << step;
        EXPECT_TRUE(save->GetData(step + "_completed", false, false)) << step;
    }
    EXPECT_TRUE(test_support::SaveFlag("quest_village_errand_completed"));
    EXPECT_TRUE(test_support::SaveFlag("quest_village_errand_hid_key"));
    EXPECT_TRUE(test_support::SaveFlag("quest_village_errand_exhasuted"));
    auto* progress = player::progress::PlayerManager::Instance();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->InventoryContainsItem(cherry)) << "Fern took the cherry";
    EXPECT_EQ(progress->GetInventoryKeys(), 1) << "the errand's reward";

    // The village shows the errand done: the flowers are out.
    GameObject* flowers = FindNamed(host.runtime(), "FlowersA");
    ASSERT_NE(flowers, nullptr);
    EXPECT_TRUE(flowers->activeSelf());
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    engine::log::SetStderrEnabled(true);
}

}  // namespace
