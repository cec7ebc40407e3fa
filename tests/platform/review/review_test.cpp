// Review prompts: the play-minute counter across restarts, the prompt once
// the period is reached, and never again once the player went to the sheet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/temp_dir.h"
#include "app/host/game_host.h"
#include "combat/life/enemy_base.h"
#include "engine/scene/template.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "platform/review/review_android.h"
#include "platform/review/review_controller.h"
#include "platform/review/review_singletone.h"
#include "ui/messages/review_popup_controller.h"

namespace platform::review::test {
namespace {

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

// The game in Main at a quarter second a frame: a played minute is 240 frames.
class Game {
public:
    // The request error goes into the local review service after Boot returns, because the service
    // is reached through Services::Current(). It is therefore in place before the first frame a
    // test steps, but not while the game boots.
    Game(const std::string& dataDir, engine::services::ReviewError requestError = engine::services::ReviewError::None) {
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir;
        o.scene = "Main";
        o.frameTime = 0.25;
        host_ = std::make_unique<app::GameHost>(o);
        booted_ = host_->Boot();
        engine::services::Services::Current()->LocalReviewStandIn().Settings().requestError = requestError;
    }
    bool Booted() const { return booted_; }
    void Minutes(int n) { host_->Steps(n * 240); }
    void Step(int frames = 1) { host_->Steps(frames); }
    // Reads the stored preference rather than the controller, with -1 as the default, so a counter
    // that was never written cannot pass for one that was reset to 0.
    int Counter() { return engine::Prefs::GetInt("currentReminderTime", -1); }
    // As if that many minutes had been played (through the controller's own preference).
    void SetCounter(int minutes) {
        // Needs a booted game: the singleton's object must exist and carry the ReviewController,
        // since neither pointer is checked here.
        ReviewController* controller = ReviewSingletone::Instance()->gameObject()->GetComponent<ReviewController>();
        controller->currentReminderTime->SetValue(minutes);
    }
    // The cast gives null for a popup of another kind as well as for no popup, so a null result
    // means "no review prompt", not "nothing on screen".
    ui::messages::ReviewPopupController* Popup() {
        auto* game = core::hub::GameManager::Instance();
        return game ? dynamic_cast<ui::messages::ReviewPopupController*>(game->GetCurrentPopup()) : nullptr;
    }
    engine::services::LocalReview& Platform() { return engine::services::Services::Current()->LocalReviewStandIn(); }

private:
    // Owns the running game. Destroying a Game ends that run, and building another on the same
    // folder is what the tests use as a restart.
    std::unique_ptr<app::GameHost> host_;
    bool booted_ = false;
};

// The folder belongs to the fixture, so it outlasts each Game a test builds in it. The log type is
// set through a static call and would carry over into the next test, hence the destructor puts
// Gameplay back.
struct ReviewTest : ::testing::Test {
    test_support::TempDir dir;
    engine::LogCapture log;
    ~ReviewTest() override { DebugPlus::SetLogType(LogTypeGame::Gameplay); }
};

// The count runs 1 at boot, 3 after two minutes, still 3 after the pause, and 4 after the restart,
// because the new run adds its own first minute at once. The inner block matters: the first game
// must be gone before the second opens the folder.
TEST_F(ReviewTest, PlayMinutesAddUpAcrossRestartsAndThePromptComesAtTheThirtiethAndResetsThem) {
    {
        Game game(dir.Path());
        ASSERT_TRUE(game.Booted());
        EXPECT_EQ(game.Counter(), 1) << "the first minute counts at once";
        game.Minutes(2);
        EXPECT_EQ(game.Counter(), 3);
        EXPECT_EQ(game.Popup(), nullptr);
        // A pause stops the count: game time stands still.
        core::hub::GameManager::Instance()->Pause(false);
        game.Minutes(2);
        EXPECT_EQ(game.Counter(), 3);
        core::hub::GameManager::Instance()->Unpause();
    }
    Game game(dir.Path());
    ASSERT_TRUE(game.Booted());
    EXPECT_EQ(game.Counter(), 4) << "kept across runs";
    game.SetCounter(29);
    game.Minutes(1);  // 29: not yet
    EXPECT_EQ(game.Popup(), nullptr);
    EXPECT_EQ(game.Counter(), 30);
    game.Minutes(1);  // 30: the prompt, and the count starts again
    ASSERT_NE(game.Popup(), nullptr);
    EXPECT_EQ(game.Counter(), 0);
    game.Popup()->ClickLater();  // declining changes nothing more
    // Ten frames are 2.5 s of game time, well short of the next minute, so the counter must still
    // be 0.
    game.Step(10);
    EXPECT_EQ(game.Counter(), 0);
    EXPECT_EQ(game.Platform().LaunchCount(), 0);
    EXPECT_FALSE(core::hub::GameManager::Instance()->IsReviewed());
}

// Follows one acceptance through its effects: the reviewed flag, one launch, a frozen counter, a
// stopped info refresh and, after a restart, the same silence from the saved data.
TEST_F(ReviewTest, OnceSentToTheReviewSheetTheGameNeverAsksAgain) {
    {
        Game game(dir.Path());
        ASSERT_TRUE(game.Booted());
        game.Step(3);
        DebugPlus::SetLogType(LogTypeGame::All);
        game.SetCounter(30);
        game.Minutes(1);
        ASSERT_NE(game.Popup(), nullptr);
        game.Popup()->ClickReview();
        game.Step(10);
        EXPECT_TRUE(core::hub::GameManager::Instance()->IsReviewed());
        EXPECT_EQ(game.Platform().LaunchCount(), 1);
        EXPECT_TRUE(log.Contains("ViewReview is completed"));
        // 40 is past the period of 30, so a controller that still ran would either show the prompt
        // or change the number. Finding 40 again after three minutes rules out both.
        game.SetCounter(40);
        game.Minutes(3);
        EXPECT_EQ(game.Popup(), nullptr);
        EXPECT_EQ(game.Counter(), 40) << "the counter stopped";
        ReviewSingletone* review = ReviewSingletone::Instance();
        ASSERT_NE(review, nullptr);
        game.Minutes(2);  // the next refresh of the review info finds the flag and stops
        EXPECT_TRUE(review->gameObject()->GetComponent<ReviewAndroid>()->IsStopped());
    }
    // The stand-in platform recorded the request and the launch in the data folder.
    auto record = engine::files::ReadText(dir.File("review.json"));
    // Must be an ASSERT: the next line dereferences the record.
    ASSERT_TRUE(record);
    EXPECT_NE(record->find("\"launches\":1"), std::string::npos) << *record;
    Game again(dir.Path());
    ASSERT_TRUE(again.Booted());
    again.SetCounter(50);
    again.Minutes(2);
    EXPECT_EQ(again.Popup(), nullptr);
    // The count of 1 comes from the earlier run, so this shows both that the launch was kept in
    // the folder and that no second one was added.
    EXPECT_EQ(again.Platform().LaunchCount(), 1);
}

// With the counter at 30 the prompt is due, yet it is held back as long as the request fails.
// Instead of resetting, the count climbs through 31 to 32.
TEST_F(ReviewTest, WithoutReviewInfoThePromptWaitsAndTheRequestIsRetried) {
    Game game(dir.Path(), engine::services::ReviewError::ServiceUnavailable);
    ASSERT_TRUE(game.Booted());
    game.Step(3);
    DebugPlus::SetLogType(LogTypeGame::All);
    game.SetCounter(30);
    game.Minutes(2);  // the retry comes 60 s after the first failure
    EXPECT_EQ(game.Popup(), nullptr);
    EXPECT_EQ(game.Counter(), 32) << "the count goes on";
    EXPECT_TRUE(log.Contains("Error Init Review 1"));
    // The error is lifted in the running game. Two more minutes leave room for a retry, which
    // comes at 60 s intervals, and for a minute tick that finds the review info ready.
    game.Platform().Settings().requestError = engine::services::ReviewError::None;
    game.Minutes(2);
    EXPECT_TRUE(log.Contains("Review is Completed Init"));
    EXPECT_NE(game.Popup(), nullptr);
}

TEST_F(ReviewTest, ABossFightHoldsThePromptBackWhileTheCountGoesOn) {
    Game game(dir.Path());
    ASSERT_TRUE(game.Booted());
    game.Step(3);
    const engine::Template* t = engine::Templates::Get("EnemyWorm");
    ASSERT_NE(t, nullptr);
    engine::GameObject* boss = engine::Instantiate(t, engine::Vec3{30, 30, 0});
    core::hub::GameManager::Instance()->ConnectBoss(boss->GetComponent<combat::life::EnemyBase>());
    ASSERT_NE(core::hub::GameManager::Instance()->GetBoss(), nullptr);
    game.SetCounter(30);
    game.Minutes(2);
    EXPECT_EQ(game.Popup(), nullptr);
    EXPECT_EQ(game.Counter(), 32);
    core::hub::GameManager::Instance()->ConnectBoss(nullptr);  // the fight is over
    // The counter stands at 32 here, so the period is a lower bound and not an exact match: a
    // prompt that was held back past 30 still comes at the next minute, and then resets the count.
    game.Minutes(1);
    EXPECT_NE(game.Popup(), nullptr) << "the first minute after the fight";
    EXPECT_EQ(game.Counter(), 0);
}

}  // namespace
}  // namespace platform::review::test
