// The credits: the speedrun's result for each status it meets, the 14 s lock
// of a first viewing, and the speedrun time shown only with its option on.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/hub/game_manager.h"
#include "core/maps/change_scene.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "title_game.h"
#include "ui/credits/credits_controller.h"
#include "ui/options/options_manager.h"

namespace ui::credits::test {
namespace {

using core::hub::SpeedrunStatusType;
using test_support::TitleGame;

// Covers what the credits do with a speedrun and with the player's input. The first test calls
// SettleSpeedrun directly against a prepared save and game manager; the other two run the Credits
// scene and watch the scene loading and the timer's alpha. The settled status depends on the
// status before, the final ending's flag and the collected percentage, so these are set up before
// the call.
TEST(CreditsController, SettlesTheSpeedrunOnceByWhatWasReached) {
    struct Case {
        const char* name;
        SpeedrunStatusType before;
        bool finalBeat, everything;  // the final ending; 100 % collected
        SpeedrunStatusType after;
    };
    const Case cases[] = {
        {"normal ending", SpeedrunStatusType::InProgress, false, false, SpeedrunStatusType::Any},
        {"final ending", SpeedrunStatusType::InProgress, true, false, SpeedrunStatusType::God},
        {"already failed", SpeedrunStatusType::Failed, true, false, SpeedrunStatusType::Failed},
        {"already settled", SpeedrunStatusType::Any, true, false, SpeedrunStatusType::Any},
        // Last: it empties what there is to collect.
        {"everything, final ending too", SpeedrunStatusType::InProgress, true, true, SpeedrunStatusType::Completionist},
    };
    TitleGame game("Main", {});
    ASSERT_TRUE(game.Booted());
    game.Step();
    auto* gm = core::hub::GameManager::Instance();
    auto* pm = player::progress::PlayerManager::Instance();
    auto* store = persistence::save::ReadWriteSaveManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One game serves all the cases, so the save is wiped before each one and its ending flags
        // are written afresh.
        store->Wipe();
        store->SetData(player::progress::PlayerManager::kCompletedKey, true, false);
        store->SetData(player::progress::PlayerManager::kCompletedFinalKey, c.finalBeat, false);
        if (c.everything) {
            // Nothing else to collect: both endings make 100 %.
            pm->documents.clear();
            pm->amountOfObtainableHats = 0;
            pm->heartsMax = 0;
        }
        // Checks the preparation itself in both directions: only the last case may count as 100 %,
        // or a wrong result below would be hard to trace.
        ASSERT_EQ(pm->GetPercentage() >= 100, c.everything);
        gm->speedrunStatus = c.before;
        // Only a run in progress is settled. For Failed and Any the call must return false and
        // leave the status alone, even with the final ending beaten.
        const bool settles = c.before == SpeedrunStatusType::InProgress;
        EXPECT_EQ(CreditsController::SettleSpeedrun(), settles);
        EXPECT_EQ(gm->GetSpeedrunStatus(), c.after);
        if (settles) {
            EXPECT_EQ(store->GetData("speedrun_status", -1, false), static_cast<int>(c.after)) << "kept in the save";
        }
    }
}

TEST(CreditsController, AFirstViewingIsLockedFor14Seconds) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "seen before" : "first viewing");
        TitleGame game("Credits", {{}, watched});
        ASSERT_TRUE(game.Booted());
        game.Step(60);
        // The flag is stored within the first second, not at the end, so a viewing counts as seen
        // from its start.
        EXPECT_EQ(engine::Prefs::GetInt("watched_credits", 0), 1);
        game.Press("Z");
        // The same key press leaves at once if the credits were seen before and does nothing on a
        // first viewing.
        EXPECT_EQ(core::seams::IsSceneLoading(), watched);
        if (watched) continue;
        // Together with the 60 frames above this makes 900, or 15 s at 60 frames a second, which
        // is past the lock.
        game.Step(14 * 60);
        game.Press("Z");
        EXPECT_TRUE(core::seams::IsSceneLoading());
        EXPECT_TRUE(game.WaitFor("Menu"));
    }
}

TEST(CreditsController, TheSpeedrunTimeBlinksOnlyWithItsOption) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        TitleGame game("Main", {});
        ASSERT_TRUE(game.Booted());
        ui::options::OptionsManager::Instance()->SetSpeedrun(option);
        // Both passes have a run to settle, so finishedSpeedrun is true either way and the option
        // alone decides whether the time appears.
        core::hub::GameManager::Instance()->speedrunStatus = SpeedrunStatusType::InProgress;
        ASSERT_TRUE(core::maps::ChangeScene("Credits", game.runtime().FindScene("Main")));
        ASSERT_TRUE(game.WaitFor("Credits"));
        auto* credits = test_support::FindNamed(game.runtime(), "Credits")->GetComponent<CreditsController>();
        ASSERT_NE(credits, nullptr);
        EXPECT_TRUE(credits->finishedSpeedrun);
        float brightest = 0;
        // The timer blinks, so a single reading could fall into a dark moment. Keeping the highest
        // alpha over 5 s shows whether it was lit at all, and with the option off it must stay at
        // exactly 0.
        for (int i = 0; i < 5 * 60; ++i) {
            game.Step();
            brightest = std::max(brightest, credits->speedrunTimerCanvasGroup->alpha);
        }
        EXPECT_EQ(brightest, option == 1 ? 1.0f : 0.0f);
        EXPECT_EQ(credits->speedrunTimerCanvasGroup->alpha, 0.0f) << "hidden after its blinks";
    }
}

}  // namespace
}  // namespace ui::credits::test
