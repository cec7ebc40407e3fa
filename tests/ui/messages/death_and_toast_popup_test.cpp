// The death popup in the real Main scene: it ignores input for its first
// second, and Retry puts the player back at the respawn point with full
// health. The toasts: acknowledged only by their OK (or first) answer, so a
// toast put away otherwise is raised again, and never once acknowledged.
#include <gtest/gtest.h>

#include <functional>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "ui/messages/death_popup_controller.h"
#include "ui/messages/message_popup_controller.h"
#include "ui/messages/message_popup_opener.h"
#include "ui/messages/toast_popup_controller_answer.h"

namespace ui::messages::test {
namespace {

using test_support::BootedGame;

// The three checks cover one scene change from end to end: no load is pending, the Loading scene
// is gone, and the new scene has its Player. Any one alone could be true halfway through.
bool Arrived(BootedGame& game) {
    return !core::seams::IsSceneLoading() && !game.runtime().FindScene("Loading") &&
           test_support::FindNamed(game.runtime(), "Player");
}

player::character::PlayerController* Player(BootedGame& game) {
    engine::GameObject* go = test_support::FindNamed(game.runtime(), "Player");
    return go ? go->GetComponent<player::character::PlayerController>() : nullptr;
}

// Checks before it steps, so a game that has already arrived costs only the five settling frames.
// After 600 frames it gives up without failing the test, so a caller that needs the player must
// check the pointer itself.
void WaitArrived(BootedGame& game) {
    for (int i = 0; i < 600 && !Arrived(game); ++i) game.Step();
    game.Step(5);
}

TEST(DeathPopup, RetryRespawnsAtTheRespawnPointWithFullHealth) {
    BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    WaitArrived(game);
    auto* gm = core::hub::GameManager::Instance();
    auto* pm = player::progress::PlayerManager::Instance();
    const core::hub::MapObject* respawnMap = gm->respawnMapObject;
    // A copy taken before anything changes. The current spawner is moved to "somewhere_else" next,
    // so a Retry that left it alone would fail the comparison further down.
    const std::string respawnSpawner = gm->respawnSpawnerIndex;
    ASSERT_NE(respawnMap, nullptr);
    // The player has wandered off through a doorway and is low on hearts.
    gm->SetCurrentSpawnerIndex("somewhere_else");
    player::character::PlayerController* player = Player(game);
    ASSERT_NE(player, nullptr);
    // The popup has to come from a real death here, so the player is hit for 1000 instead of the
    // popup being opened by hand as in the Quit test.
    player->TakeDamage("Enemy", 1000, {0, 0}, true, true);
    DeathPopupController* popup = nullptr;
    // The cast gives null both when no popup is up and when it is of another type, so the loop
    // runs on until the death popup itself is current, for at most 120 frames.
    for (int i = 0; i < 120 && !popup; ++i) {
        game.Step();
        popup = dynamic_cast<DeathPopupController*>(gm->GetCurrentPopup());
    }
    ASSERT_NE(popup, nullptr) << "the dead player opens the death popup";
    // Sent as soon as the popup is found, inside its deaf period. The popup must still refuse
    // input 30 frames later and accept it after 70.
    popup->Retry();
    game.Step(30);
    EXPECT_FALSE(popup->GetInteractable()) << "no input in the first second";
    EXPECT_FALSE(core::seams::IsSceneLoading()) << "so the early retry did nothing";
    game.Step(40);
    ASSERT_TRUE(popup->GetInteractable());
    // Map, spawner and health are compared before another frame runs, so Retry itself has to set
    // them; the scene load that follows would be too late.
    popup->Retry();
    EXPECT_EQ(gm->GetCurrentMapObject(), respawnMap);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), respawnSpawner);
    EXPECT_EQ(pm->GetCurrentHealth(), pm->GetMaxHealth());
    // One frame lets the load get under way. Without it WaitArrived could find the old scene's
    // player still in place and return at once.
    game.Step();
    WaitArrived(game);
    // The earlier pointer belongs to the player from before the reload and must not be used again,
    // so the new one is looked up.
    player = Player(game);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(pm->GetCurrentHealth(), pm->GetMaxHealth());
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

TEST(DeathPopup, QuitSavesAndGoesToTheTitle) {
    BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    WaitArrived(game);
    ASSERT_TRUE(MessagePopupOpener::OpenDeathPopup(engine::Templates::Get("DeathPopup")));
    auto* popup = dynamic_cast<DeathPopupController*>(core::hub::GameManager::Instance()->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // The same 70 frames that the Retry test needs before the popup takes input.
    game.Step(70);
    popup->Quit();
    // Read with no frame in between: the save flag has to be set by the time Quit returns, before
    // the title starts to load.
    EXPECT_TRUE(persistence::save::ReadWriteSaveManager::Instance()->GetData("saved", false, false));
    // Arrived is no help here, since it waits for a Player object; the goal is the Menu scene.
    for (int i = 0; i < 300 && !game.runtime().FindScene("Menu"); ++i) game.Step();
    EXPECT_NE(game.runtime().FindScene("Menu"), nullptr);
}

TEST(ToastPopup, OnlyTheAcknowledgingAnswerRemembersTheToast) {
    struct Case {
        const char* name;
        bool twoAnswers;
        // Gets the base type. The two-answer rows cast it down with static_cast, which is valid
        // only because twoAnswers makes the test open the answer popup.
        std::function<void(ToastPopupController&, BootedGame&)> answer;
        bool acknowledged;
        int callbacks;  // which callback ran: 1, 2, 3 (back) or 0
    };
    // Lives outside the loop because the popup's callbacks capture it by reference. It is set back
    // to 0 for each case, so 0 at the end means that no callback ran.
    int ran = 0;
    const Case cases[] = {
        {"any button on a plain toast", false, [](ToastPopupController&, BootedGame& g) { g.Press("Z"); }, true, 0},
        {"first answer", true,
         [](ToastPopupController& t, BootedGame&) { static_cast<ToastPopupControllerAnswer&>(t).ClickButton1(); }, true, 1},
        {"second answer", true,
         [](ToastPopupController& t, BootedGame&) { static_cast<ToastPopupControllerAnswer&>(t).ClickButton2(); }, false, 2},
        {"back", true, [](ToastPopupController& t, BootedGame&) { static_cast<ToastPopupControllerAnswer&>(t).ClickBack(); },
         false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots its own game, so no popup or answer from the case before is left over.
        BootedGame game("Main");
        ASSERT_TRUE(game.Booted());
        WaitArrived(game);
        auto* gm = core::hub::GameManager::Instance();
        core::seams::Toast toast;
        toast.Index = "board";
        ran = 0;
        // Only the two-answer opener is given callbacks, which is why the plain toast's row
        // expects 0.
        const bool opened =
            c.twoAnswers
                ? MessagePopupOpener::OpenToastAnswerPopup(engine::Templates::Get("ToastAnswerPopup"), toast,
                                                           [&] { ran = 1; }, [&] { ran = 2; }, [&] { ran = 3; })
                : MessagePopupOpener::OpenToastPopup(engine::Templates::Get("ToastPopup"), toast);
        ASSERT_TRUE(opened);
        auto* popup = dynamic_cast<ToastPopupController*>(gm->GetCurrentPopup());
        ASSERT_NE(popup, nullptr);
        game.Press("Z");
        EXPECT_FALSE(popup->GetClosing()) << "presses before the button appears are ignored";
        game.Step(60);
        ASSERT_TRUE(popup->GetInteractable());
        // Left out for the plain toast: there this press would already be the acknowledging
        // answer, and c.answer would meet a closing popup.
        if (c.twoAnswers) {
            game.Press("Z");
            EXPECT_FALSE(popup->GetClosing()) << "a two-answer toast waits for an answer";
        }
        c.answer(*popup, game);
        EXPECT_TRUE(popup->GetClosing());
        // Callback and acknowledgement are both checked in the frame of the answer, while the
        // popup is still closing. For the second answer that means callback 2 has run and the
        // toast is still unacknowledged.
        EXPECT_EQ(ran, c.callbacks);
        EXPECT_EQ(toast.GetAcknowledged(), c.acknowledged);
        game.Step(30);
        EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    }
}

TEST(ToastPopup, TheCharacterNeverRaisesAnAcknowledgedToastAgain) {
    BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    WaitArrived(game);
    auto* gm = core::hub::GameManager::Instance();
    auto* store = persistence::save::ReadWriteSaveManager::Instance();
    player::character::PlayerController* player = Player(game);
    ASSERT_NE(player, nullptr);
    // Stands in for picking up a hat: the flag is the request, and the player raises the toast
    // from it within the next two frames.
    player->queueHatToast = true;
    game.Step(2);
    auto* popup = dynamic_cast<ToastPopupController*>(gm->GetCurrentPopup());
    ASSERT_NE(popup, nullptr) << "the hat toast comes up";
    game.Step(60);
    game.Press("Z");
    game.Step(30);
    // Asserted, not just expected, because the checks after it say something about an acknowledged
    // toast only once the acknowledgement is in the store.
    ASSERT_TRUE(store->GetData("toast_hat_acknowledged", false, false));
    // Picking up another hat would queue it again; an acknowledged toast is not.
    EXPECT_FALSE(player->queueHatToast);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

TEST(MessagePopup, AnyButtonClosesItOnceWhenAsked) {
    BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    WaitArrived(game);
    auto* gm = core::hub::GameManager::Instance();
    int first = 0, second = 0;
    // Goes straight to the game manager with two counting callbacks, so the test can tell whether
    // closing by any button also counts as an answer.
    ASSERT_TRUE(gm->CreatePopup(engine::Templates::Get("MessagePopup"), [&] { ++first; }, [&] { ++second; }, false));
    auto* popup = dynamic_cast<MessagePopupController*>(gm->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->isClickAnyButton = true;
    game.Step(20);
    game.Press("Z");
    EXPECT_TRUE(popup->isClose);
    popup->Click1();  // already closing: ignored
    game.Press("Z");
    // Both counters only ever go up, so a sum of 0 means that neither callback ran: not on the
    // closing press, nor on the click and the press that came while it was closing.
    EXPECT_EQ(first + second, 0);
    game.Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

}  // namespace
}  // namespace ui::messages::test
