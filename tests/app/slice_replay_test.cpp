// The first playable slice, played from a replay file: from the meadow the
// player opens the chest (the sword), takes the key, goes north through the
// doorway into the grove, kills a worm with thrown swords, opens the key door
// into the barn, waits there and takes the teleporter back to the meadow.
//
// The replay (tests/fixtures/replays/slice.txt) was recorded by a steering
// bot that presses arrow keys, Z and X like a player would. When the maps
// change, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordSliceReplay*'
//
// which writes the file anew (with checkpoints) and checks the run reached the
// barn; then pin its new hash in golden_replay_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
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

namespace {

using test_support::FindNamed;

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/slice.txt";

std::string TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("sprout_" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

app::HostOptions SliceOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 7, "Main"); }

bool HasSword() {
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    return save && save->GetData("item_active_sword_picked_up", false, false);
}

// Steers the player by arrow keys towards points and presses Z (interact)
// and X (use) at the right moments, one stage after another.
class SliceBot : test_support::KeyBot {
public:
    explicit SliceBot(app::GameHost& host) : host_(host) {}

    // One frame: decides the keys, then steps the game. False once finished.
    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return stage_ != Stage::Done && frame_ < kMaxFrames;
    }
    bool Finished() const { return stage_ == Stage::Done; }
    int frame() const { return frame_; }

private:
    enum class Stage { Chest, OpenChest, Key, Doorway, Worm, KeyDoor, Barn, Teleport, Meadow, Done };
    static constexpr int kMaxFrames = 60 * 90;
    static constexpr int kSaveHoldFrames = 60 * 31;

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        // A new item's card holds the game until a button is pressed after its jingle.
        if (core::hub::GameManager::Instance()->GetCurrentPopup()) {
            Hold({});
            if (frame_ % 10 == 0) Tap(Key::Z);
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        switch (stage_) {
        case Stage::Chest:
            if (GoTo(at, Target("ChestSword", {0, -1.0f}))) stage_ = Stage::OpenChest;
            break;
        case Stage::OpenChest:
            Hold({});
            if (HasSword()) stage_ = Stage::Key;
            else Tap(Key::Z);
            break;
        case Stage::Key:
            if (player::progress::PlayerManager::Instance()->GetInventoryKeys() > 0) stage_ = Stage::Doorway;
            else GoTo(at, Target("Key", {0, 0}));
            break;
        case Stage::Doorway:
            if (test_support::CurrentMapIndex() == "demo_grove") {
                stage_ = Stage::Worm;
                break;
            }
            // Line up under the doorway first, then walk up into it.
            if (std::abs(at.x - Target("meadow_grove", {}).x) > 0.2f) GoTo(at, {Target("meadow_grove", {}).x, at.y});
            else GoTo(at, Target("meadow_grove", {0, 1}));
            break;
        case Stage::Worm: {
            GameObject* worm = FindNamed(host_.runtime(), "WormA");
            if (!worm) {
                stage_ = Stage::KeyDoor;
                break;
            }
            const Vec2 w = worm->transform().Position().xy();
            // Stand level with the worm, two to four units away, face it and throw.
            const float dx = w.x - at.x;
            if (std::abs(w.y - at.y) > 0.3f || std::abs(dx) > 4.0f || std::abs(dx) < 1.5f) {
                const float side = dx > 0 ? -2.5f : 2.5f;
                GoTo(at, {w.x + side, w.y});
            } else {
                Hold({dx > 0 ? Key::RightArrow : Key::LeftArrow});
                if (frame_ % 6 == 0) Tap(Key::X);
            }
            break;
        }
        case Stage::KeyDoor:
            if (test_support::CurrentMapIndex() == "demo_barn") {
                stage_ = Stage::Barn;
                barnFrame_ = frame_;
                break;
            }
            if (std::abs(at.y - Target("grove_barn", {}).y) > 0.2f) GoTo(at, {at.x, Target("grove_barn", {}).y});
            else GoTo(at, Target("grove_barn", {1, 0}));
            break;
        case Stage::Barn:
            // Wait out the automatic save's 30 s hold, so the next map start saves.
            Hold({});
            if (frame_ > kSaveHoldFrames) stage_ = Stage::Teleport;
            break;
        case Stage::Teleport:
            if (test_support::CurrentMapIndex() == "demo_meadow") {
                stage_ = Stage::Meadow;
                barnFrame_ = frame_;
            } else {
                GoTo(at, Target("barn_meadow", {}));
            }
            break;
        case Stage::Meadow:
            Hold({});
            if (frame_ - barnFrame_ > 60) stage_ = Stage::Done;
            break;
        case Stage::Done:
            Hold({});
            break;
        }
    }

    Vec2 Target(std::string_view name, Vec2 offset) {
        GameObject* g = FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() + offset : Vec2{};
    }

    app::GameHost& host_;
    Stage stage_ = Stage::Chest;
    int frame_ = 0, barnFrame_ = 0;
};

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(SliceReplay, DISABLED_RecordSliceReplay) {
    app::HostOptions o = SliceOptions(TempDir("slice_record"));
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    int frames = 0;
    {
        SliceBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck before the barn at frame " << bot.frame() << ", map "
                                    << test_support::CurrentMapIndex();
        frames = bot.frame();
    }
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --scene Main --seed 7 --frames " + std::to_string(frames + 20) + "\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

TEST(SliceReplay, WalksFromTheMeadowThroughTheGroveIntoTheBarn) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    const auto savedLogType = diagnostics::logging::DebugPlus::currentLogType;
    const std::string dataDir = TempDir("slice_play");
    app::HostOptions o = SliceOptions(dataDir);
    o.inputFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());

    bool sawGrove = false, sawBarn = false;
    int keysInGrove = -1, countBeforeTeleport = -1;
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    ASSERT_NE(save, nullptr);
    // The save's counter grows by the frame number at every write.
    host.Step();
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::All);  // after the managers set theirs
    const int countAtStart = save->dataContainer.count;
    EXPECT_GT(countAtStart, 0) << "no automatic save at the first map start";
    int frames = 1;
    for (; frames < 60 * 90 && !(sawBarn && test_support::CurrentMapIndex() == "demo_meadow"); ++frames) {
        host.Step();
        if (test_support::CurrentMapIndex() == "demo_grove" && !sawGrove) {
            sawGrove = true;
            keysInGrove = player::progress::PlayerManager::Instance()->GetInventoryKeys();
        }
        if (test_support::CurrentMapIndex() == "demo_barn" && !sawBarn) {
            sawBarn = true;
            EXPECT_EQ(FindNamed(host.runtime(), "WormA"), nullptr) << "the grove was left with the worm alive";
            countBeforeTeleport = save->dataContainer.count;
        }
    }
    // The map the teleporter named is set at once; wait for it to be built.
    for (int i = 0; i < 600 && (core::seams::IsSceneLoading() || !player::character::PlayerController::Connected()); ++i)
        host.Step();
    host.Steps(30);
    ASSERT_TRUE(sawBarn) << "the replay no longer reaches the barn: record it again";
    ASSERT_EQ(test_support::CurrentMapIndex(), "demo_meadow") << "the replay no longer comes back: record it again";
    EXPECT_EQ(keysInGrove, 1);  // the meadow's key, carried into the grove
    // The grove's map start came within 30 s of the first save: held.
    EXPECT_EQ(countBeforeTeleport, countAtStart);
    EXPECT_TRUE(HasSword());
    EXPECT_EQ(player::progress::PlayerManager::Instance()->GetInventoryKeys(), 0);  // spent on the barn door

    // Back in the meadow after the hold: the map start saved again, and the
    // file on disk holds the sword and the key pickup taken for good.
    EXPECT_GT(save->dataContainer.count, countAtStart);
    EXPECT_TRUE(save->GetData("pickup_demo_meadow_key_taken", false, false));
    const std::string file = engine::files::ReadText(dataDir + "/data.dat").value_or("");
    EXPECT_NE(file.find("pickup_demo_meadow_key_taken"), std::string::npos) << "the automatic save did not happen";
    EXPECT_NE(file.find("item_active_sword_picked_up"), std::string::npos);
    // The key pickup stays gone when the meadow is built again.
    EXPECT_EQ(FindNamed(host.runtime(), "PickupKey"), nullptr);

    // The store's own account of it.
    EXPECT_TRUE(log.Contains("Added bool data value \"item_active_sword_picked_up\" with a value of \"True\"."));
    EXPECT_TRUE(log.Contains("Added bool data value \"pickup_demo_meadow_key_taken\" with a value of \"True\"."));
    EXPECT_TRUE(log.Contains("Added bool data value \"door_grove_barn\" with a value of \"True\"."));
    EXPECT_TRUE(log.Contains("Wrote save file to \"" + dataDir + "/data.dat\"."));
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    diagnostics::logging::DebugPlus::SetLogType(savedLogType);
    engine::log::SetStderrEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

}  // namespace
