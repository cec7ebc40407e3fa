// The normal ending, played from a replay file: from a save with the sword,
// three more hearts and every counting document torn but the map, the player
// walks from the meadow through the grove's north bunker into the onion's
// office, beats the IRS squad and the corrupt onion, and the ending follows:
// the story page's last document torn up and the credits.
//
// The replay (tests/fixtures/replays/boss_onion.txt) was recorded by a bot
// that presses the keys a player would. When the arena or the onion changes,
// record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordOnionReplay*'
//
// ONION_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "combat/enemies/irs_enemy_controller.h"
#include "combat/final_bosses/corrupt_onion_enemy_controller.h"
#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "garden_route.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/boss_onion.txt";
constexpr const char* kSave = "tests/fixtures/saves/onion.save.txt";
constexpr int kMaxFrames = 60 * 240;

app::HostOptions OnionOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 17, "Main", kSave); }

class OnionBot : test_support::GardenRouteBot {
public:
    explicit OnionBot(app::GameHost& host) : GardenRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return waited_ > 60; }
    int frame() const { return frame_; }
    const char* where() const { return where_; }

private:
    void Decide() {
        ++timer_;
        engine::Runtime& rt = host_.runtime();
        if (rt.FindScene("Credits")) {
            where_ = "credits";
            Hold({});
            ++waited_;
            return;
        }
        if (rt.FindScene("Plot")) {
            // The ending document: its Rip button is selected once the buttons show.
            where_ = "story page";
            Hold({});
            if (!core::seams::IsSceneLoading() && timer_ % 40 == 39) Tap(Key::Space);
            return;
        }
        auto* player = player::character::PlayerController::Connected();
        auto* game = core::hub::GameManager::Instance();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        if (game && game->GetCurrentPopup()) {
            where_ = "a popup";
            Hold({});
            if (const char* every = std::getenv("ONION_BOT_TRACE"); every && frame_ % std::atoi(every) == 0)
                std::printf("frame %d popup %s\n", frame_, game->GetCurrentPopup()->gameObject()->name().c_str());
            if (timer_ % 8 == 7) {
                Tap(Key::Z);
                Click();
            }
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (const char* every = std::getenv("ONION_BOT_TRACE"); every && frame_ % std::atoi(every) == 0)
            std::printf("frame %d %s (%.2f, %.2f) hp %d\n", frame_, map.c_str(), at.x, at.y, player->CurrentHealth());
        if (map == "demo_meadow") {
            where_ = "meadow";
            WalkToGarden(rt, map, at);
            return;
        }
        if (map == "demo_grove") {
            // Up the middle into the north bunker.
            where_ = "grove";
            const Vec2 door = Where(rt, "grove_onion");
            if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y + 1});
            return;
        }
        if (map == "demo_onion_arena") {
            where_ = "arena";
            Fight(at);
            return;
        }
        Hold({});
    }

    // The nearest standing IRS member, or null.
    GameObject* NearestIRS(Vec2 at) {
        GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (const char* name : {"IRS1", "IRS2", "IRS3"}) {
            GameObject* g = FindNamed(host_.runtime(), name);
            auto* irs = g ? g->GetComponent<combat::enemies::IRSEnemyController>() : nullptr;
            if (!irs || irs->GetDead() || g->IsDestroying()) continue;
            const float d = (g->transform().Position().xy() - at).SqrLength();
            if (d < bestDistance) {
                bestDistance = d;
                best = g;
            }
        }
        return best;
    }

    // Turns to the target along the longer axis and throws; the squad comes to the player.
    void FaceAndThrow(Vec2 at, Vec2 body) {
        const Vec2 d = body - at;
        const Key towards = std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? Key::RightArrow : Key::LeftArrow)
                                                           : (d.y > 0 ? Key::UpArrow : Key::DownArrow);
        if (++beat_ % 10 == 0) {
            Hold({});
            Tap(Key::X);
        } else if (d.SqrLength() > 1.0f || beat_ % 10 > 6) {
            Hold({towards});
        } else {
            Hold({});
        }
    }

    void Fight(Vec2 at) {
        GameObject* boss = FindNamed(host_.runtime(), "EnemyCorruptOnion");
        auto* onion = boss ? boss->GetComponent<combat::final_bosses::CorruptOnionEnemyController>() : nullptr;
        if (const char* every = std::getenv("ONION_BOT_TRACE"); every && onion && frame_ % std::atoi(every) == 0)
            std::printf("  onion hp %d fallen %d introduced %d\n", onion->GetCurrentHealth(), onion->irsFallen,
                        onion->GetIntroduced());
        if (!onion || onion->GetDead()) {
            Hold({});  // the burst, then the game ender's wait
            return;
        }
        if (GameObject* irs = NearestIRS(at)) {
            if (const char* every = std::getenv("ONION_BOT_TRACE"); every && frame_ % std::atoi(every) == 0)
                std::printf("  %s (%.2f, %.2f) hp %d\n", irs->name().c_str(), irs->transform().Position().x,
                            irs->transform().Position().y, irs->GetComponent<combat::enemies::IRSEnemyController>()->GetCurrentHealth());
            FaceAndThrow(at, irs->transform().Position().xy() + Vec2{0, 0.3f});
            return;
        }
        if (!onion->GetIntroduced()) {
            Hold({});
            return;
        }
        // Out of the laser's line: while one is live, sideways to its aim.
        const Vec2 body = boss->transform().Position().xy() + Vec2{0, 0.6f};
        if (onion->currentLaserObject.Get()) {
            Vec2 side{-onion->aim.y, onion->aim.x};
            const Vec2 centre{10, -7};
            if ((centre - at).x * side.x + (centre - at).y * side.y < 0) side = side * -1.0f;
            GoTo(at, at + side * 2.0f);
            return;
        }
        // Not into its swing: back off along the row when it comes close.
        if ((body - at).SqrLength() < 2.0f * 2.0f && !onion->GetStunned()) {
            const float away = at.x < body.x ? -1.0f : 1.0f;
            const bool wall = at.x + away < 1.6f || at.x + away > 18.4f;
            GoTo(at, wall ? Vec2{at.x, at.y + (at.y < -7 ? 2.0f : -2.0f)} : Vec2{at.x + away * 2.0f, at.y});
            return;
        }
        FaceAndThrow(at, body);
    }

    app::GameHost& host_;
    int frame_ = 0, timer_ = 0, waited_ = 0, beat_ = 0;
    const char* where_ = "start";
};

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(OnionReplay, DISABLED_RecordOnionReplay) {
    test_support::TempDir dir;
    app::HostOptions o = OnionOptions(dir.Path());
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    int frames = 0;
    {
        OnionBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame() << ", map "
                                    << test_support::CurrentMapIndex();
        EXPECT_TRUE(test_support::SaveFlag("completed"));
        frames = bot.frame();
    }
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: --scene Main --seed 17 --frames " + std::to_string(frames + 20) +
                                                           "\n# save: ../saves/onion.save.txt\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

// The replay beats the corrupt onion with the map document still whole: the
// game is beaten (not the final ending), the credits roll and settle the speedrun.
TEST(OnionReplay, BeatsTheCorruptOnionIntoTheNormalEnding) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    EXPECT_TRUE(test_support::SaveFlag("completed"));
    EXPECT_FALSE(test_support::SaveFlag("completed_final"));
    EXPECT_TRUE(test_support::SaveFlag("document_doc_closing_ripped")) << "the ending document was torn on the story page";
    EXPECT_NE(p.host->runtime().FindScene("Credits"), nullptr) << "the replay no longer ends in the credits: record it again";
    // The run was timed from the save's start; the credits settle it as a plain finish.
    auto* game = core::hub::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetSpeedrunStatus(), core::hub::SpeedrunStatusType::Any);
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

}  // namespace
