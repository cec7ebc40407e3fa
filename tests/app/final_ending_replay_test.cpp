// The final ending: with every document that counts torn, the god onion on
// the nuke map is woken by the trapped IRS member, fought and beaten; it
// falls, the story page plays the final ending's cutscene and the last page,
// and tearing it rolls the credits. "completed_final" is recorded.
//
// The fight bot stands under the onion and throws the sword up at it,
// stepping aside from forks and the laser. Re-record with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordFinalEndingReplay*'
//
// FINAL_BOT_TRACE=N prints the bot's state every N frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "combat/final_bosses/god_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "key_bot.h"
#include "map_travel.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using combat::final_bosses::GodOnionEnemyController;
using engine::Vec2;
using engine::input::Key;
using engine::input::PadButton;
using engine::input::RawEvent;

constexpr const char* kReplay = "tests/fixtures/replays/final_ending.txt";
constexpr const char* kSave = "tests/fixtures/saves/final.save.txt";
constexpr std::uint32_t kSeed = 17;
constexpr int kMaxFrames = 60 * 300;

bool PopupUp() {
    auto* game = core::hub::GameManager::Instance();
    return game && game->GetCurrentPopup();
}

// From the nuke map on: the fight, the story page and the credits.
class FinalBot : test_support::KeyBot {
public:
    explicit FinalBot(app::GameHost& host) : KeyBot(0.2f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return sawCredits_ && creditsFrames_ > 120; }
    int frame() const { return frame_; }
    const std::string& where() const { return where_; }
    bool sawStoryPage() const { return sawPlot_; }
    bool sawEndingCutscene() const { return sawCutscene_; }

private:
    bool Trace() const {
        const char* every = std::getenv("FINAL_BOT_TRACE");
        return every && frame_ % std::max(1, std::atoi(every)) == 0;
    }

    void Decide() {
        ++timer_;
        engine::Runtime& rt = host_.runtime();
        if (padReleasePending_) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, false));
            padReleasePending_ = false;
        }
        if (rt.FindScene("Credits")) {
            where_ = "credits";
            sawCredits_ = true;
            ++creditsFrames_;
            Hold({});
            return;
        }
        if (rt.FindScene("Plot") && !rt.FindScene("Main")) {
            where_ = "story page";
            Hold({});
            // A pad's A reads the cutscene on and tears the page (its Rip is
            // selected for a pad).
            if (!sawPlot_) Queue(RawEvent::PadAddedEvent(0));
            sawPlot_ = true;
            sawCutscene_ = sawCutscene_ || test_support::FindNamed(rt, "CutscenePopup");
            if (timer_ % 30 == 29) {
                Queue(RawEvent::PadButtonEvent(0, PadButton::A, true));
                padReleasePending_ = true;
            }
            return;
        }
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        if (PopupUp()) {
            where_ = "a popup";
            Hold({});
            if (timer_ % 12 == 11) {
                Tap(Key::Z);
                Click();
            }
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (map == "demo_nuke") {
            Fight(at);
            return;
        }
        where_ = "somewhere else: " + map;
        Hold({});
    }

    void Fight(Vec2 at) {
        where_ = "the nuke";
        engine::GameObject* boss = test_support::FindNamed(host_.runtime(), "EnemyGodOnion");
        auto* onion = boss ? boss->GetComponent<GodOnionEnemyController>() : nullptr;
        if (!onion || onion->GetDead()) {
            Hold({});
            return;
        }
        const Vec2 o = onion->transform().Position().xy();
        if (Trace())
            std::printf("frame %d at (%.2f, %.2f) hp %d onion (%.2f, %.2f) hp %d\n", frame_, at.x, at.y,
                        player::character::PlayerController::Connected()->CurrentHealth(), o.x, o.y,
                        onion->GetCurrentHealth());
        // Step aside while a fork spins in or the laser charges at us.
        const bool danger = onion->GetCurrentLaserController() ||
                            (onion->GetLastForkController() && !onion->GetLastForkController()->fired);
        if (danger) {
            if (dodge_ == 0) dodge_ = at.x < 10 ? 1 : -1;
            GoTo(at, {at.x + dodge_ * 2, -6.5f});
            return;
        }
        dodge_ = 0;
        // Under it, facing up, throwing.
        const Vec2 spot{o.x, -6.3f};
        if (!GoTo(at, spot) && std::abs(at.x - spot.x) > 0.6f) return;
        const int beat = timer_ % 16;
        if (beat < 4) Hold({Key::UpArrow});
        else if (beat == 5) Tap(Key::X);
        else Hold({});
    }

    app::GameHost& host_;
    std::string where_ = "boot";
    int frame_ = 0, timer_ = 0, creditsFrames_ = 0;
    float dodge_ = 0;
    bool sawCredits_ = false, sawPlot_ = false, sawCutscene_ = false, padReleasePending_ = false;
};

app::HostOptions FinalOptions(const std::string& dir) { return test_support::BotHostOptions(dir, kSeed, "Main", kSave); }

// The fight and the ending, from the nuke map reached by a direct map change
// (the replay reaches it through the corrupt onion instead).
TEST(FinalEnding, TheGodOnionsFallEndsInTheFinalEndingAndTheCredits) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    app::GameHost host(FinalOptions(dir.Path()));
    ASSERT_TRUE(host.Boot());
    host.Step();
    ASSERT_TRUE(test_support::TravelTo(host, {"demo_nuke", "nuke_start"}));
    auto* progress = player::progress::PlayerManager::Instance();
    ASSERT_TRUE(progress && progress->GetAllDocumentsRipped()) << "the save tears every counting document";
    FinalBot bot(host);
    while (bot.Step()) {
    }
    engine::log::SetStderrEnabled(true);
    EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame();
    EXPECT_TRUE(bot.sawStoryPage());
    EXPECT_TRUE(bot.sawEndingCutscene()) << "the final ending plays its cutscene on the story page";
    EXPECT_TRUE(test_support::SaveFlag("completed_final"));
    EXPECT_TRUE(test_support::SaveFlag("boss_god_onion_killed"));
}

}  // namespace
