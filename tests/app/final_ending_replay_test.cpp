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
#include "combat/enemies/irs_enemy_controller.h"
#include "combat/final_bosses/corrupt_onion_enemy_controller.h"
#include "combat/final_bosses/god_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"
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

// From the meadow: up through the grove's north bunker into the onion's
// office, its IRS squad and the corrupt onion, whose fake-out nukes us onto
// the god onion's map; then that fight, the story page and the credits.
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
            sawPlot_ = true;
            sawCutscene_ = sawCutscene_ || test_support::FindNamed(rt, "CutscenePopup");
            if (timer_ % 30 == 29) TapPadA();
            return;
        }
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        if (test_support::FindNamed(rt, "DeathPopup")) {
            // Retry is selected: back at the map's respawn with full health.
            where_ = "the death popup";
            Hold({});
            if (timer_ % 30 == 29) Tap(Key::Space);
            return;
        }
        if (PopupUp()) {
            where_ = "a popup in " + test_support::CurrentMapIndex() + ": " +
                     core::hub::GameManager::Instance()->GetCurrentPopup()->gameObject()->name();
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
        if (map == "demo_meadow") {
            // Above the chests on the start's row, across, then up into the north doorway.
            where_ = "meadow";
            const Vec2 door = Where("meadow_grove");
            if (std::abs(at.x - door.x) > 0.2f && at.y < door.y - 2.5f) GoTo(at, {at.x, door.y - 2});
            else if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y + 1});
            return;
        }
        if (map == "demo_grove") {
            where_ = "grove";
            const Vec2 door = Where("grove_onion");
            if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y + 1});
            return;
        }
        if (map == "demo_onion_arena") {
            Office(at);
            return;
        }
        where_ = "somewhere else: " + map;
        Hold({});
    }

    void TapPadA() {
        if (!padAdded_) Queue(RawEvent::PadAddedEvent(0));
        padAdded_ = true;
        Queue(RawEvent::PadButtonEvent(0, PadButton::A, true));
        padReleasePending_ = true;
    }

    Vec2 Where(const char* name) {
        engine::GameObject* g = test_support::FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() : Vec2{};
    }

    // Beside the target on its row, facing it, throwing.
    void Strike(Vec2 at, Vec2 target, float reach) {
        const float side = at.x < target.x ? -1.0f : 1.0f;
        Vec2 spot = target + Vec2{side * reach, 0};
        if (spot.x < 1.6f || spot.x > 18.4f) spot = target + Vec2{-side * reach, 0};
        if (!GoTo(at, spot) && std::abs(at.y - spot.y) > 0.4f) return;
        const int beat = timer_ % 12;
        if (beat == 0) Tap(Key::X);
        else if (beat > 8) Hold({target.x > at.x ? Key::RightArrow : Key::LeftArrow});
    }

    // Against a chaser: onto its row, keep a little away, face it and throw.
    void Duel(Vec2 at, Vec2 target) {
        const Vec2 d = target - at;
        if (std::abs(d.x) < 1.2f && std::abs(d.y) < 1.2f) {
            GoTo(at, {at.x + (d.x > 0 ? -2.0f : 2.0f), at.y});
            return;
        }
        if (std::abs(d.y) > 0.35f) {
            Hold({d.y > 0 ? Key::UpArrow : Key::DownArrow});
            return;
        }
        const int beat = timer_ % 8;
        if (beat < 3) Hold({d.x > 0 ? Key::RightArrow : Key::LeftArrow});
        else if (beat == 4) Tap(Key::X);
        else Hold({});
    }

    void Office(Vec2 at) {
        where_ = "the onion's office";
        engine::Runtime& rt = host_.runtime();
        // The squad first: the nearest IRS member still standing.
        const combat::life::LifeBase* nearest = nullptr;
        float best = 1e9f;
        for (const char* name : {"IRS1", "IRS2", "IRS3"}) {
            engine::GameObject* g = test_support::FindNamed(rt, name);
            auto* irs = g ? g->GetComponent<combat::enemies::IRSEnemyController>() : nullptr;
            if (!irs || irs->GetDead()) continue;
            const float d = (irs->transform().Position().xy() - at).SqrLength();
            if (d < best) {
                best = d;
                nearest = irs;
            }
        }
        if (nearest) {
            const Vec2 t = nearest->transform().Position().xy() + Vec2{0, 0.3f};
            if (Trace())
                std::printf("frame %d office at (%.2f, %.2f) hp %d irs (%.2f, %.2f)\n", frame_, at.x, at.y,
                            player::character::PlayerController::Connected()->CurrentHealth(),
                            nearest->transform().Position().x, nearest->transform().Position().y);
            Duel(at, t);
            return;
        }
        engine::GameObject* boss = test_support::FindNamed(rt, "EnemyCorruptOnion");
        auto* onion = boss ? boss->GetComponent<combat::final_bosses::CorruptOnionEnemyController>() : nullptr;
        if (!onion || onion->GetCurrentHealth() <= 1 || onion->setOffNuke) {
            Hold({});
            return;
        }
        const Vec2 o = onion->transform().Position().xy() + Vec2{0, 0.5f};
        if (Trace())
            std::printf("frame %d office at (%.2f, %.2f) hp %d onion (%.2f, %.2f) hp %d\n", frame_, at.x, at.y,
                        player::character::PlayerController::Connected()->CurrentHealth(), o.x, o.y,
                        onion->GetCurrentHealth());
        // Off its row while the laser charges, else at arm's length beyond its fork.
        if (onion->currentLaserObject.Get()) {
            GoTo(at, {at.x, o.y + (at.y < o.y ? -3.0f : 3.0f)});
            return;
        }
        Strike(at, o, 2.6f);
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
            std::printf("frame %d at (%.2f, %.2f) hp %d onion (%.2f, %.2f) hp %d start %d intro %d talked %d\n", frame_,
                        at.x, at.y, player::character::PlayerController::Connected()->CurrentHealth(), o.x, o.y,
                        onion->GetCurrentHealth(), onion->start, onion->GetIntroduced(),
                        onion->talked + 10 * player::character::PlayerController::Connected()->GetKnocked());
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
    bool sawCredits_ = false, sawPlot_ = false, sawCutscene_ = false, padReleasePending_ = false, padAdded_ = false;
};

app::HostOptions FinalOptions(const std::string& dir) { return test_support::BotHostOptions(dir, kSeed, "Main", kSave); }

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(FinalEnding, DISABLED_RecordFinalEndingReplay) {
    test_support::TempDir dir;
    app::HostOptions o = FinalOptions(dir.Path());
    o.recordFile = kReplay;
    int frames = 0;
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        FinalBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame();
        EXPECT_TRUE(test_support::SaveFlag("completed_final"));
        frames = bot.frame();
        ASSERT_EQ(host.FinishRecording(), 0);
    }
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --scene Main --seed " + std::to_string(kSeed) + " --frames " + std::to_string(frames + 20) +
                     "\n# save: ../saves/final.save.txt\n# Every counting document torn: the grove's bunker, the IRS "
                     "squad, the corrupt onion's fake-out, the nuke, the god onion, the final ending, the credits.\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

// The replay plays the whole final ending: the nuke comes, the god onion
// falls, "completed_final" is recorded and the credits roll.
TEST(FinalEnding, ThroughTheNukeToTheGodOnionAndTheFinalEnding) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    EXPECT_TRUE(test_support::SaveFlag("completed")) << "the corrupt onion was beaten";
    EXPECT_TRUE(test_support::SaveFlag("completed_final"));
    EXPECT_TRUE(test_support::SaveFlag("boss_god_onion_killed"));
    EXPECT_TRUE(p.host->runtime().FindScene("Credits")) << "the replay no longer ends in the credits: record it again";
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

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
