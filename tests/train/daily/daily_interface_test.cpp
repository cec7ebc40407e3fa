// The daily interface in the real game: the leaderboard popup's three panels
// over the local leaderboard service (with names other players chose), its
// loading, failed and empty states, the status line's show and fade on
// interface time, and the station's board without the day's information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/booted_game.h"
#include "../../support/fake_daily_world.h"
#include "../../support/map_travel.h"
#include "../../support/scene_search.h"
#include "core/hub/game_manager.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "platform/sdk/sdk_manager.h"
#include "train/daily/daily_leaderboard_popup_controller.h"
#include "train/daily/daily_status_controller.h"
#include "train/daily/daily_leaderboard_object_controller.h"
#include "player/character/interaction_controller.h"
#include "train/daily/leaderboard_entry_controller.h"
#include "train/run/train_manager.h"

namespace train::daily::test {
namespace {

constexpr const char* kBoard = "DAILY_2026_12_1";

float Alpha(const engine::Ref<engine::ui::CanvasGroup>& group) { return group.Get() ? group.Get()->alpha : -1; }
std::string Translated(const char* term) { return engine::i18n::Localization::Main().Translate(term); }

struct DailyInterfaceTest : ::testing::Test {
    test_support::BootedGame game{"Main"};

    engine::services::LocalLeaderboards& Local() {
        return engine::services::Services::Current()->LocalLeaderboardsStandIn();
    }
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        Local().Settings().facts.connected = true;
        Local().Settings().answerDelayFrames = 1;
        ASSERT_NE(platform::sdk::SDKManager::Instance(), nullptr);
        platform::sdk::SDKManager::Instance()->RefreshLeaderboard(kBoard);
        game.Step(3);
        ASSERT_EQ(platform::sdk::SDKManager::Instance()->GetCurrentLeaderboardName(), kBoard);
    }
    DailyLeaderboardPopupController* OpenPopup() {
        auto* gm = core::hub::GameManager::Instance();
        if (!gm->CreatePopup(engine::Templates::Get("DailyLeaderboardPopup"), nullptr, nullptr, false)) return nullptr;
        game.Step();
        return dynamic_cast<DailyLeaderboardPopupController*>(gm->GetCurrentPopup());
    }
    // Steps until the panel's answer is in (or a second has passed).
    void WaitForAnswer(DailyLeaderboardPopupController* popup) {
        for (int i = 0; i < 60 && popup->downloading; ++i) game.Step();
    }
    static std::vector<std::string> ShownNames(DailyLeaderboardPopupController* popup) {
        std::vector<std::string> names;
        for (auto& ref : popup->leaderboardEntryControllers)
            if (auto* row = ref.Get()) names.push_back(row->usernameText.Get()->text());
        return names;
    }
};

TEST_F(DailyInterfaceTest, ThreePanelsShowHostileNamesAsShortPlainText) {
    const std::string tag = "<color=red>x</color>";
    const std::string forty(40, 'w');
    Local().PostScoreNow(kBoard, tag, 30);
    Local().PostScoreNow(kBoard, "line\nbreak\x1b", 20);
    Local().PostScoreNow(kBoard, forty, 10);
    Local().PostScoreNow(kBoard, "bad\xFF", 5);
    for (int i = 0; i < 6; ++i) Local().PostScoreNow(kBoard, "filler" + std::to_string(i), 1);
    Local().Settings().friends = {tag};
    platform::sdk::SDKManager::Instance()->SubmitScore(7);  // the player: fifth, between 10 and 5
    game.Step(3);

    DailyLeaderboardPopupController* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    WaitForAnswer(popup);
    ASSERT_FALSE(popup->downloading);
    EXPECT_EQ(popup->headerText.Get()->text(), Translated("leaderboard_global"));
    EXPECT_EQ(Alpha(popup->listCanvasGroup), 1);
    EXPECT_EQ(Alpha(popup->loadingCanvasGroup), 0);
    EXPECT_EQ(ShownNames(popup),
              (std::vector<std::string>{tag, "linebreak", std::string(32, 'w'), "Player", "bad\xEF\xBF\xBD"}));
    // The tag is shown as its letters, not as a colour.
    auto* first = popup->leaderboardEntryControllers[0].Get();
    EXPECT_EQ(first->usernameText.Get()->CharacterCount(), tag.size());
    EXPECT_EQ(first->rankText.Get()->text(), "#1");
    EXPECT_EQ(first->killsText.Get()->text(), "30");
    EXPECT_FALSE(first->youBackgroundImage.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(popup->leaderboardEntryControllers[3].Get()->youBackgroundImage.Get()->gameObject()->activeSelf());

    // Right swap: near you, then friends; rows of the old panel are gone.
    game.Press("S");
    WaitForAnswer(popup);
    EXPECT_EQ(popup->currentIndex, 1);
    EXPECT_EQ(popup->headerText.Get()->text(), Translated("leaderboard_near_you"));
    const std::vector<std::string> near = ShownNames(popup);
    ASSERT_EQ(near.size(), 5u);
    EXPECT_EQ(near[2], "Player") << "the player in the middle of the window";

    game.Press("S");
    WaitForAnswer(popup);
    EXPECT_EQ(popup->headerText.Get()->text(), Translated("leaderboard_friends"));
    EXPECT_EQ(ShownNames(popup), (std::vector<std::string>{tag, "Player"}));

    // Past the last panel comes the first; left from the first is the last.
    game.Press("S");
    WaitForAnswer(popup);
    EXPECT_EQ(popup->currentIndex, 0);
    game.Press("A");
    WaitForAnswer(popup);
    EXPECT_EQ(popup->currentIndex, 2);
}

TEST_F(DailyInterfaceTest, SwapsDoNothingWhileAPanelLoads) {
    Local().PostScoreNow(kBoard, "someone", 3);
    Local().Settings().answerDelayFrames = 40;
    DailyLeaderboardPopupController* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->downloading);
    EXPECT_EQ(Alpha(popup->loadingCanvasGroup), 1);
    EXPECT_EQ(Alpha(popup->listCanvasGroup), 0);

    // The spinner turns on interface time, even with game time stopped by the popup.
    engine::GameObject* spinner = popup->loadingSpinnerRectTransform.Get();
    const float before = spinner->transform().LocalEulerAngles().z;
    game.Press("S");
    EXPECT_EQ(popup->currentIndex, 0);
    game.Press("A");
    EXPECT_EQ(popup->currentIndex, 0);
    EXPECT_EQ(popup->headerText.Get()->text(), Translated("leaderboard_global"));
    EXPECT_NE(spinner->transform().LocalEulerAngles().z, before);

    WaitForAnswer(popup);
    ASSERT_FALSE(popup->downloading);
    EXPECT_EQ(ShownNames(popup), (std::vector<std::string>{"someone"}));
    game.Press("S");
    EXPECT_EQ(popup->currentIndex, 1) << "once loaded, a swap moves on";
    EXPECT_TRUE(popup->downloading);
}

TEST_F(DailyInterfaceTest, FailedAndEmptyBoardsShowTheirGroupsAndSwappingGoesOn) {
    Local().Settings().failFetch = true;
    DailyLeaderboardPopupController* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    WaitForAnswer(popup);
    EXPECT_FALSE(popup->downloading);
    EXPECT_EQ(Alpha(popup->failedCanvasGroup), 1);
    EXPECT_EQ(Alpha(popup->loadingCanvasGroup), 0);
    EXPECT_EQ(Alpha(popup->listCanvasGroup), 0);
    EXPECT_EQ(Alpha(popup->noEntriesCanvasGroup), 0);

    // The board exists but nobody posted: the no-entries group, and no rows.
    Local().Settings().failFetch = false;
    game.Press("S");
    WaitForAnswer(popup);
    EXPECT_EQ(popup->currentIndex, 1);
    EXPECT_EQ(Alpha(popup->failedCanvasGroup), 0);
    EXPECT_EQ(Alpha(popup->noEntriesCanvasGroup), 1);
    EXPECT_EQ(Alpha(popup->listCanvasGroup), 0);
    EXPECT_TRUE(popup->leaderboardEntryControllers.empty());

    // OK closes it, and a late answer meets no listener.
    for (int i = 0; i < 60 && !popup->IsInteractable(); ++i) game.Step();
    ASSERT_TRUE(popup->IsInteractable());
    popup->Ok();
    game.Step(30);
    EXPECT_EQ(core::hub::GameManager::Instance()->GetCurrentPopup(), nullptr);
    auto* sdk = platform::sdk::SDKManager::Instance();
    EXPECT_EQ(sdk->OnLeaderboardDownloaded.Count(), 0);
    EXPECT_EQ(sdk->OnLeaderboardDownloadFailure.Count(), 0);
}

TEST_F(DailyInterfaceTest, StatusLineShowsThenFadesOnInterfaceTime) {
    engine::GameObject* object = test_support::FindNamed(game.runtime(), "DailyStatus");
    ASSERT_NE(object, nullptr) << "the HUD carries the status line";
    auto* line = object->GetComponent<DailyStatusController>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Alpha(line->canvasGroup), 0) << "starts invisible";

    core::hub::GameManager::Instance()->Pause(false);  // game time stands still
    game.Step();
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // The line connected itself: the train manager's status reaches it at once.
    train::run::TrainManager::Instance()->DisplayDailyStatus("daily_status_started");
    EXPECT_EQ(line->text.Get()->text(), Translated("daily_status_started"));
    EXPECT_EQ(Alpha(line->canvasGroup), 1);

    game.Step(140);  // 2.33 s: still inside its lifetime
    EXPECT_EQ(Alpha(line->canvasGroup), 1);
    game.Step(30);  // the lifetime ran out; the fade is under way
    const float fading = Alpha(line->canvasGroup);
    EXPECT_LT(fading, 1);
    EXPECT_GT(fading, 0);

    // A new status in the middle of the fade stops it and starts again at full alpha.
    line->DisplayStatus("daily_status_submitted");
    game.Step(10);
    EXPECT_EQ(Alpha(line->canvasGroup), 1);
    EXPECT_EQ(line->text.Get()->text(), Translated("daily_status_submitted"));
    game.Step(200);
    EXPECT_EQ(Alpha(line->canvasGroup), 0);
}

TEST_F(DailyInterfaceTest, StationBoardIsGoneWithoutTheDaysInformation) {
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_station", "station_start"}));
    game.Step(2);
    EXPECT_NE(test_support::FindNamed(game.runtime(), "TicketShop"), nullptr);
    EXPECT_EQ(test_support::FindNamed(game.runtime(), "DailyLeaderboard"), nullptr);
}

// With the day's information (from a stand-in for the time service and the
// static data) the board stays, carries its bubble, and opens the popup with
// the contest's objects and date when a contest runs on today's board.
struct StationWithTheDayTest : ::testing::Test {
    test_support::FakeDailyWorld world = [] {
        test_support::FakeDailyWorld w;
        w.staticData["event_contest_daily_leaderboard"] = kBoard;
        return w;
    }();
    test_support::FakeDailyWorldScope scope{world};
    test_support::BootedGame game{"Main"};
};

TEST_F(StationWithTheDayTest, BoardStaysAndOpensThePopupWithTheContestDate) {
    ASSERT_TRUE(game.Booted());
    game.Step(10);  // the first map's load asks for the day's information
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_station", "station_start"}));
    game.Step(2);
    ASSERT_TRUE(train::run::TrainManager::Instance()->HasDownloadedDailyV2Information());
    engine::GameObject* board = test_support::FindNamed(game.runtime(), "DailyLeaderboard");
    ASSERT_NE(board, nullptr);
    auto* controller = board->GetComponent<DailyLeaderboardObjectController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->interactionController.Get(), nullptr);

    controller->Look();
    game.Step();
    auto* popup = dynamic_cast<DailyLeaderboardPopupController*>(core::hub::GameManager::Instance()->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->contestGameObjects.empty());
    EXPECT_TRUE(popup->contestGameObjects[0].Get()->activeSelf());
    EXPECT_EQ(popup->contestDateText.Get()->text(), "12/1");
    controller->Look();  // a second look while the popup is up opens nothing more
    game.Step();
    EXPECT_EQ(core::hub::GameManager::Instance()->GetCurrentPopup(), popup);
}

}  // namespace
}  // namespace train::daily::test
