// From the splash, signed in at start: New Game, the story page's opening
// document torn up (its achievement unlocks on the stand-in platform), into
// Main. The replay is golden (golden_replay_test.cpp); this records it and
// plays it through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"
#include "engine/input/raw_event.h"
#include "engine/services/services.h"
#include "key_bot.h"
#include "platform/achievements/achievements.h"
#include "platform/achievements/achievements_list.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "ui/title/menu_controller.h"

namespace {

constexpr const char* kReplay = "tests/fixtures/replays/title_achievement.txt";
constexpr int kMaxFrames = 3000;
constexpr const char* kKey = "DOCUMENT_DOC_OPENING";

// Recording and playback both take their options from here, so they start from the same seed; the
// run header written after recording repeats that 5.
app::HostOptions Options(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 5, nullptr); }

// Finding the scene is not enough: a load may still be under way or the Loading scene still
// present, and input should wait for both to end.
bool Settled(app::GameHost& host, const char* scene) {
    return !core::seams::IsSceneLoading() && host.runtime().FindScene(scene) && !host.runtime().FindScene("Loading");
}

// Reads false while there are no services or the key is not in the list, so it can be polled from
// the first frame on.
bool Unlocked() {
    auto* services = engine::services::Services::Current();
    const auto* entry = platform::achievements::AchievementsList::Find(kKey);
    return services && entry && services->LocalAchievementsStandIn().IsUnlocked(entry->idPlatform);
}

// A gamepad player: A presses, held for one frame.
class AchievementBot : test_support::KeyBot {
public:
    explicit AchievementBot(app::GameHost& host) : host_(host) {}

    // Input is decided before the host steps, so frame_ is still 0 when the pad is added. False
    // means either done or out of frames; Finished tells which.
    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !done_ && frame_ < kMaxFrames;
    }
    bool Finished() const { return done_; }
    int frame() const { return frame_; }

private:
    void Decide() {
        using engine::input::PadButton;
        using engine::input::RawEvent;
        ++timer_;
        if (frame_ == 0) Queue(RawEvent::PadAddedEvent(0));
        // Runs ahead of the scene checks, so the button is let go on the call after the press even
        // if Main has appeared meanwhile.
        if (release_) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, false));
            release_ = false;
            return;
        }
        if (host_.runtime().FindScene("Main")) {
            // timer_ was last reset by the final press and nothing is pressed in Main, so this
            // waits for at least 61 calls since that press.
            if (Settled(host_, "Main") && player::character::PlayerController::Connected() && timer_ > 60) done_ = true;
            return;
        }
        // The splash, the title's "press any button", its first button (New
        // Game) and the story page's Rip all answer to the same key.
        const bool still = Settled(host_, "Splash") || Settled(host_, "Menu") || Settled(host_, "Plot");
        // Pressing resets timer_ to 0, so the next press comes 41 calls later at the earliest,
        // which keeps one press from running into the next screen's.
        if (still && timer_ > 40) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, true));
            release_ = true;
            timer_ = 0;
        }
    }

    app::GameHost& host_;
    int frame_ = 0, timer_ = 0;
    bool done_ = false, release_ = false;
};

TEST(AchievementReplay, DISABLED_RecordAchievementReplay) {
    test_support::TempDir dir;
    int frames = 0;
    {
        // The host lives in this inner block so that it is gone before the header is inserted into
        // the file it recorded; frames carries the count out.
        app::HostOptions o = Options(dir.Path());
        o.recordFile = kReplay;
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        AchievementBot bot(host);
        while (bot.Step()) {
        }
        std::string scenes;
        for (engine::Scene* sc : host.runtime().Scenes()) scenes += sc->name() + " ";
        EXPECT_TRUE(bot.Finished()) << "stuck at frame " << bot.frame() << " in " << scenes;
        EXPECT_TRUE(Unlocked());
        frames = bot.frame();
    }
    // The header asks for 30 frames more than the bot used: a recording of 900 frames gets
    // --frames 930.
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --seed 5 --frames " + std::to_string(frames + 30) +
                     "\n# From the splash (signed in at start): New Game, the opening document torn up on the story "
                     "page (its achievement unlocks), into Main.\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

TEST(AchievementReplay, TearingUpTheOpeningDocumentUnlocksItsAchievement) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    app::HostOptions o = Options(dir.Path());
    o.inputFile = kReplay;  // the run line's options are Options()'s
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    bool signedInOnTheTitle = false, unlockedBeforeMain = false;
    // The frame limit ends the loop for a replay that does not reach Main, and the scene check
    // after it then reports the failure.
    while (host.runtime().frameCount() < kMaxFrames) {
        host.Step();
        // Noted during the run, because the loop ends in Main and the title's state can't be asked
        // for afterwards.
        if (host.runtime().FindScene("Menu") && platform::achievements::Achievements::Instance()->IsAuthenticated())
            signedInOnTheTitle = true;
        // Counts only an unlock seen while Main is absent; the plain check after the loop would
        // also pass for one that came on entering Main.
        if (!host.runtime().FindScene("Main") && Unlocked()) unlockedBeforeMain = true;
        if (host.runtime().FindScene("Main") && Settled(host, "Main")) break;
    }
    EXPECT_TRUE(host.runtime().FindScene("Main")) << "at frame " << host.runtime().frameCount();
    EXPECT_TRUE(signedInOnTheTitle);
    EXPECT_TRUE(unlockedBeforeMain) << "the story page's tear reports the achievement";
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(host.ReplayDivergence(), "");
    engine::log::SetStderrEnabled(true);
}

}  // namespace
