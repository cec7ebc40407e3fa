// The pause menu and a document, played from a replay file: in the meadow the
// player opens the two hat chests (the last hat picked up is worn), opens the
// chest with the land deed, reads it and tears it up, then pauses, goes to
// the hats tab and wears the first hat again. `sprout --headless --replay
// FILE --state` must end with the torn deed and that hat in the store.
//
// The replay (tests/fixtures/replays/pause.txt) was recorded by the bot
// below. When the meadow changes so that it no longer gets through, record
// it again with
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordPauseReplay*'
// (with its "# run:" line) and re-pin it in golden_replay_test.cpp.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "run_header.h"
#include "scene_search.h"
#include "sprout_process.h"
#include "temp_dir.h"
#include "ui/documents/document_popup_controller.h"

namespace {

using engine::Vec2;
using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/pause.txt";
constexpr int kMaxFrames = 60 * 60;

core::popups::PopupBase* Popup() {
    auto* gm = core::hub::GameManager::Instance();
    return gm ? gm->GetCurrentPopup() : nullptr;
}

// Plays the plan one step at a time, pressing keys as a player would.
class PauseBot : test_support::KeyBot {
public:
    explicit PauseBot(app::GameHost& host) : host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return step_ >= kSteps; }
    int frame() const { return frame_; }
    int step() const { return step_; }

private:
    static constexpr int kSteps = 8;

    void Decide() {
        Release();
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading() || test_support::CurrentMapIndex() != "demo_meadow") {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const Vec2 above{0.0f, 1.2f};
        ++timer_;
        // A walk that finds a popup up (the first hat's toast) answers it first.
        const bool walking = step_ == 0 || step_ == 2 || step_ == 4;
        if (walking && Popup()) {
            Hold({});
            if (timer_ % 20 == 0) Tap(Key::Z);
            return;
        }
        switch (step_) {
        case 0:  // to the straw hat's chest: up first, then across
            if (Walk(at, Target("ChestStrawHat", above), false)) Next();
            break;
        case 1:
            Open("item_hat_straw_picked_up");
            break;
        case 2:  // across first, then down to the cloud hat's chest
            if (Walk(at, Target("ChestCloudHat", above), true)) Next();
            break;
        case 3:
            Open("item_hat_cloud_picked_up");
            break;
        case 4:
            if (Walk(at, Target("ChestDeed", above), false)) Next();
            break;
        case 5:
            Hold({});
            if (Popup()) Next();
            else if (timer_ % 20 == 0) Tap(Key::Z);
            break;
        case 6:
            Document();
            break;
        case 7:
            Pause();
            break;
        }
    }

    void Next() {
        ++step_;
        timer_ = 0;
        stage_ = 0;
    }

    void Open(const char* flag) {
        Hold({});
        if (test_support::SaveFlag(flag) && !Popup()) Next();
        else if (timer_ % 20 == 0) Tap(Key::Z);
    }

    // Read (left, then submit), close the description with a press, then tear it up.
    void Document() {
        Hold({});
        auto* page = dynamic_cast<ui::documents::DocumentPopupController*>(Popup());
        switch (stage_) {
        case 0:
            if (page && page->GetInteractable()) {
                Tap(Key::LeftArrow);
                stage_ = 1;
                timer_ = 0;
            }
            break;
        case 1:
            if (timer_ == 5) Tap(Key::Return);
            if (page && page->descriptionOpen && timer_ > 50) {
                Tap(Key::Z);
                stage_ = 2;
            }
            break;
        case 2:
            if (page && page->GetInteractable()) {
                Tap(Key::Return);
                stage_ = 3;
            }
            break;
        case 3:
            if (!Popup() && test_support::SaveFlag("document_doc_deed_ripped")) Next();
            break;
        }
    }

    // Pause, the hats tab (left of the options), up to the first hat, wear it, resume.
    void Pause() {
        Hold({});
        switch (timer_) {
        case 10: Tap(Key::Return); break;
        case 20: Tap(Key::LeftArrow); break;
        case 50: Tap(Key::UpArrow); break;
        case 60: Tap(Key::X); break;
        case 80: Tap(Key::Return); break;
        case 120: Next(); break;
        default: break;
        }
    }

    bool Walk(Vec2 at, Vec2 to, bool acrossFirst) {
        if (acrossFirst ? std::abs(at.x - to.x) > 0.15f : std::abs(at.y - to.y) > 0.15f) {
            GoTo(at, acrossFirst ? Vec2{to.x, at.y} : Vec2{at.x, to.y});
            return false;
        }
        return GoTo(at, to);
    }

    Vec2 Target(std::string_view name, Vec2 offset) {
        engine::GameObject* g = test_support::FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() + offset : Vec2{};
    }

    // Down now, up on the next frame (menus move on a held key).
    void Tap(Key k) {
        Queue(engine::input::RawEvent::KeyDownEvent(k));
        releases_.push_back(k);
    }
    void Release() {
        for (Key k : releases_) Queue(engine::input::RawEvent::KeyUpEvent(k));
        releases_.clear();
    }

    app::GameHost& host_;
    int step_ = 0, stage_ = 0, frame_ = 0, timer_ = 0;
    std::vector<Key> releases_;
};

// The sprout next to this test program's build.
using test_support::RunSprout;

// Records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(PauseReplay, DISABLED_RecordPauseReplay) {
    test_support::TempDir dir;
    app::HostOptions o = test_support::BotHostOptions(dir.Path(), 11);
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    PauseBot bot(host);
    while (bot.Step()) {
    }
    EXPECT_TRUE(bot.Finished()) << "stuck at step " << bot.step() << " at frame " << bot.frame();
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --scene Main --seed 11 --frames " + std::to_string(bot.frame() + 20) + "\n"));
    std::printf("recorded %d frames to %s\n", bot.frame(), kReplay);
}

TEST(PauseReplay, TearsTheDeedAndWearsTheHatPickedInThePauseMenu) {
    test_support::TempDir dir;
    std::string output;
    ASSERT_EQ(RunSprout("--headless --replay " + std::string(kReplay) + " --state --data-dir " + dir.Path(), output), 0)
        << output;
    EXPECT_NE(output.find("bool \"document_doc_deed_ripped\" True"), std::string::npos) << output;
    EXPECT_NE(output.find("string \"inventory_items_hat_equipped\" \"hat_straw\""), std::string::npos) << output;
    EXPECT_NE(output.find("bool \"item_hat_cloud_picked_up\" True"), std::string::npos)
        << "both hats were picked up in the meadow";
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
}

}  // namespace
