// The title menu as it ships: which buttons the save and the preferences
// show, New Game with and without a saved game, Continue, and the panels
// hiding while a popup stops time.
#include <gtest/gtest.h>

#include "core/hub/game_manager.h"
#include "core/seams/ui_messages.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "persistence/save/read_write_save_manager.h"
#include "scene_search.h"
#include "title_game.h"
#include "player/progress/document_object.h"
#include "ui/documents/document_popup_controller.h"
#include "ui/messages/message_popup_opener.h"
#include "ui/title/menu_controller.h"
#include "ui/title/orb_controller.h"

namespace ui::title::test {
namespace {

using test_support::FindNamed;
using test_support::TitleGame;
using test_support::TitleSave;

// Searches the whole runtime by object name. Null when there is no such object or it has no
// MenuController.
MenuController* Menu(TitleGame& game) {
    engine::GameObject* go = FindNamed(game.runtime(), "MenuController");
    return go ? go->GetComponent<MenuController>() : nullptr;
}

// Reads the button's own active flag, not the alpha of the panel around it. A name that isn't
// found counts as not shown.
bool Shown(TitleGame& game, const char* button) {
    engine::GameObject* go = FindNamed(game.runtime(), button);
    return go && go->activeSelf();
}

TEST(MenuController, TheSaveAndTheWatchedCreditsDecideTheButtons) {
    struct Case {
        const char* name;
        TitleSave save;
        bool continueShown, creditsShown;
    };
    // In a TitleSave the inner list holds the flags set in the save, and the bool after it says
    // that the credits were watched. So the last case has an empty save, which hides Continue,
    // while the bool alone is enough to show Credits.
    const Case cases[] = {
        {"fresh", {}, false, false},
        {"saved", {{"saved"}}, true, false},
        {"completed", {{"saved", "completed"}}, true, true},
        {"watched the credits only", {{}, true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots a game of its own, destroyed at the end of the turn, so no save carries
        // over into the next case.
        TitleGame game("Menu", c.save);
        ASSERT_TRUE(game.Booted());
        game.Step(2);
        EXPECT_EQ(Shown(game, "Continue"), c.continueShown);
        EXPECT_EQ(Shown(game, "Credits"), c.creditsShown);
        EXPECT_FALSE(Shown(game, "Discord"));
        EXPECT_FALSE(Shown(game, "Wishlist"));
    }
}

// After the normal ending the game may go on (the final ending is still
// ahead), so Continue asks; after the final ending it no longer does.
TEST(MenuController, TheContinueLabelFollowsTheEndings) {
    struct Case {
        const char* name;
        TitleSave save;
        const char* label;
    };
    // The flags add up: completed alone turns the label into a question, and completed_final on
    // top of it turns it back. Every case also has saved, the flag that makes the Continue button
    // show.
    const Case cases[] = {
        {"saved", {{"saved"}}, "continue"},
        {"normal ending", {{"saved", "completed"}}, "continue?"},
        {"final ending", {{"saved", "completed", "completed_final"}}, "continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleGame game("Menu", c.save);
        ASSERT_TRUE(game.Booted());
        game.Step(2);
        MenuController* menu = Menu(game);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->continueText.Get(), nullptr);
        EXPECT_EQ(menu->continueText.Get()->text(), c.label);
    }
}

TEST(MenuController, NewGameWithoutASaveGoesStraightThroughTheStoryPage) {
    TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    game.Step(2);
    MenuController* menu = Menu(game);
    ASSERT_NE(menu, nullptr);
    // The flag is static and outlives a single game, so it is cleared first; the true expected
    // below can then only come from New.
    MenuController::NewGameWipePending() = false;
    // The argument says whether the player has confirmed. With no save there is nothing to
    // confirm, so false is enough to start and the menu never enters the New state.
    menu->New(false);
    EXPECT_NE(menu->GetMenuState(), MenuState::New);
    EXPECT_TRUE(MenuController::NewGameWipePending()) << "the wipe is flagged for a cloud sync";
    // The story page shows the opening document; torn up, it moves on to Main.
    ASSERT_TRUE(game.WaitFor("Plot", 300));
    EXPECT_EQ(game.runtime().FindScene("Menu"), nullptr);
    ui::documents::DocumentPopupController* page = nullptr;
    // Polls for up to 120 frames. The cast gives null both for no popup and for a popup of another
    // kind, so the loop keeps waiting in either case. The step runs after the body, so one more
    // frame passes once the page is found.
    for (int i = 0; i < 120 && !page; ++i, game.Step())
        page = dynamic_cast<ui::documents::DocumentPopupController*>(core::hub::GameManager::Instance()->GetCurrentPopup());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->documentObject->Index, "doc_opening");
    game.Step(90);
    page->Rip();
    ASSERT_TRUE(game.WaitFor("Main", 600));
}

TEST(MenuController, NewGameOverASaveAsksFirstThenWipesTheStore) {
    TitleGame game("Menu", {{"saved", "item_sword_picked_up"}});
    ASSERT_TRUE(game.Booted());
    game.Step(2);
    MenuController* menu = Menu(game);
    ASSERT_NE(menu, nullptr);
    game.Step(30);  // the first panel has faded in and takes input
    // With a save present the same unconfirmed call only swaps to the New state, where the
    // question is asked.
    menu->New(false);
    EXPECT_EQ(menu->GetMenuState(), MenuState::New);
    game.Step(30);
    EXPECT_EQ(game.runtime().FindScene("Plot"), nullptr) << "nothing happens before the answer";
    auto* store = persistence::save::ReadWriteSaveManager::Instance();
    // Shows that asking left the save alone, so that the missing flag after New(true) is proof of
    // the wipe.
    ASSERT_TRUE(store->GetData("item_sword_picked_up", false, false));
    // The confirmed call wipes the store before it returns: the flag is read again with no frame
    // in between.
    menu->New(true);
    EXPECT_FALSE(store->GetData("item_sword_picked_up", false, false));
    // Accepts either scene. WaitFor runs first and steps the game; Main is looked up only if Plot
    // did not appear within 120 frames.
    EXPECT_TRUE(game.WaitFor("Plot", 120) || game.runtime().FindScene("Main"));
}

TEST(MenuController, ContinueReadsTheSaveAndGoesToMain) {
    TitleGame game("Menu", {{"saved", "item_sword_picked_up"}});
    ASSERT_TRUE(game.Booted());
    game.Step(30);
    auto* gm = core::hub::GameManager::Instance();
    EXPECT_EQ(gm->GetSpeedrunStatus(), core::hub::SpeedrunStatusType::Failed) << "the title cancels an unfinished run";
    // Unlike New, this skips the story page and leaves the store as it is, which the picked-up
    // sword's flag shows once Main is up.
    Menu(game)->Continue();
    ASSERT_TRUE(game.WaitFor("Main", 300));
    EXPECT_EQ(game.runtime().FindScene("Plot"), nullptr);
    EXPECT_TRUE(persistence::save::ReadWriteSaveManager::Instance()->GetData("item_sword_picked_up", false, false));
}

TEST(MenuController, APadPressOpensTheMenuWithoutGoingBackAtOnce) {
    // With a pad the press that leaves the title also counts as back, which
    // the menu panel listens for.
    TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    // The pad is added after booting, and the title must still be waiting 60 frames later: adding
    // a device is no press.
    game.Events({"pad 0 added gamepad"});
    game.Step(60);
    MenuController* menu = Menu(game);
    ASSERT_EQ(menu->GetMenuState(), MenuState::Title);
    game.Events({"pad 0 button down a"});
    game.Events({"pad 0 button up a"});
    // Had the same press also been taken as back, the state would be Title again here.
    EXPECT_EQ(menu->GetMenuState(), MenuState::Menu);
    game.Step(30);
    game.Events({"pad 0 button down start"});
    EXPECT_EQ(menu->GetMenuState(), MenuState::Title) << "a later back press goes back";
}

TEST(MenuController, APopupHidesThePanelsAndPutsTheOrbToSleep) {
    TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    game.Step(30);
    MenuController* menu = Menu(game);
    // Swaps directly instead of pressing a button, then gives the panel 60 frames, so the orb is
    // known to be awake before the popup opens.
    menu->SwapState(MenuState::Menu);  // a day panel
    game.Step(60);
    OrbController* orb = menu->orbController.Get();
    ASSERT_NE(orb, nullptr);
    EXPECT_FALSE(orb->GetSleeping());
    core::seams::Toast toast;
    toast.Index = "community";
    ASSERT_TRUE(ui::messages::MessagePopupOpener::OpenToastPopup(engine::Templates::Get("ToastPopup"), toast));
    // Three frames are enough for the panels to be gone completely, since the alpha is compared
    // with exactly 0.
    game.Step(3);
    EXPECT_EQ(menu->panelCanvasGroup->alpha, 0.0f);
    EXPECT_TRUE(orb->GetSleeping());
    game.Step(60);  // the toast's button appears
    // Closes the toast, which works only once its button is there. The panels then have 30 frames
    // to return to full alpha, with no further call to SwapState.
    game.Press("Z");
    game.Step(30);
    EXPECT_EQ(menu->panelCanvasGroup->alpha, 1.0f);
    EXPECT_FALSE(orb->GetSleeping()) << "the day panel wakes the orb again";
}

}  // namespace
}  // namespace ui::title::test
