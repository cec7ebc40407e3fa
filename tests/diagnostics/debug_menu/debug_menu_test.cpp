// The debug cheats and popup in the real game: nothing outside debug mode,
// the function keys, the popup's tabs and their cheats, the frame-rate text,
// and what may (and may not) turn debug mode on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/diagnostics_debug_menu.h"
#include "core/seams/ui_documents.h"
#include "current_map.h"
#include "diagnostics/debug_menu/cheats_controller.h"
#include "diagnostics/debug_menu/debug_mode_switch.h"
#include "diagnostics/debug_menu/debug_option_controller.h"
#include "diagnostics/debug_menu/debug_popup_controller.h"
#include "diagnostics/debug_menu/fps_counter_controller.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/asset.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "persistence/save/read_write_save_manager.h"
#include "persistence/save/save_text.h"
#include "platform/review/review_singletone.h"
#include "player/progress/document_object.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace diagnostics::debug_menu::test {
namespace {

using persistence::save::ReadWriteSaveManager;
using player::progress::ItemObject;

// Boots Main for each test and collects the cheats controller, the two canvas groups it fades and
// the managers the cheats act on. Debug mode stays as the scene sets it; tests that need it turn
// it on themselves.
class DebugMenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CheatsController::CanvasActive = true;  // one for the process: each game starts shown
        ASSERT_TRUE(game.Booted());
        game.Step(5);
        gm = core::hub::GameManager::Instance();
        progress = player::progress::PlayerManager::Instance();
        store = ReadWriteSaveManager::Instance();
        engine::GameObject* object = test_support::FindNamed(game.runtime(), "Cheats");
        cheats = object ? object->GetComponent<CheatsController>() : nullptr;
        ASSERT_TRUE(gm && progress && store && cheats && DebugModeSwitch::Instance());
        hud = cheats->canvasCanvasGroup.Get();
        fps = cheats->fpsCanvasGroup.Get();
        ASSERT_TRUE(hud && fps);
    }
    // CanvasActive is static and outlives the game, so a test that hid the interface would
    // otherwise leave it hidden for the next one. TearDown also runs after a failed test.
    void TearDown() override { CheatsController::CanvasActive = true; }

    // Sets the scene switch's own field, which belongs to this game and goes away with it, unlike
    // the command-line setting.
    void SetDebugMode(bool on) { DebugModeSwitch::Instance()->debugMode = on; }
    // Null both when nothing is up and when another kind of popup is, so a null check answers
    // whether the debug popup itself is shown.
    DebugPopupController* Popup() const { return dynamic_cast<DebugPopupController*>(gm->GetCurrentPopup()); }
    // F2, then the frames its Start and tab need.
    DebugPopupController* OpenWithF2() {
        game.Press("F2");
        game.Step(2);
        return Popup();
    }
    static std::vector<std::string> Labels(const DebugPopupController* popup) { return popup->GetOptionLabels(); }
    // Compares whole labels, so a label that merely contains the text does not count.
    static bool Lists(const DebugPopupController* popup, const std::string& label) {
        const auto labels = Labels(popup);
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }
    // Runs the cheat of the row labelled `label`; false without such a row.
    static bool Choose(DebugPopupController* popup, const std::string& label) {
        // GetOption gives null past the last row, which ends the loop. The function returns right
        // after Cheat and touches no further row, because a cheat may close the popup that owns
        // them.
        for (size_t i = 0; DebugOptionController* option = popup->GetOption(i); ++i)
            if (option->GetLabel() == label) {
                option->Cheat();
                return true;
            }
        return false;
    }

    test_support::BootedGame game{"Main"};
    core::hub::GameManager* gm = nullptr;
    player::progress::PlayerManager* progress = nullptr;
    ReadWriteSaveManager* store = nullptr;
    CheatsController* cheats = nullptr;
    engine::ui::CanvasGroup* hud = nullptr;
    engine::ui::CanvasGroup* fps = nullptr;
};

// Separates the stored flags from what is shown: the flags may say counter on and interface
// hidden, yet outside debug mode the interface keeps alpha 1 and the counter alpha 0.
TEST_F(DebugMenuFixture, OutsideDebugModeNothingReactsAndTheInterfaceStaysVisible) {
    ASSERT_FALSE(DebugModeSwitch::IsDebugMode()) << "the shipped managers' scene leaves the switch off";
    // A save that says the counter is on and the interface hidden.
    store->SetData(CheatsController::kCanvasActiveKey, false, false);
    store->SetData(CheatsController::kFpsActiveKey, true, false);
    // Start already ran during the boot, so it is called again to make the controller read the
    // flags just stored.
    cheats->Start();
    ASSERT_FALSE(CheatsController::CanvasActive);
    ASSERT_TRUE(cheats->fpsActive);
    const int tickets = progress->GetInventoryTickets();

    // The flags and the ticket count must come through all four keys unchanged, and no popup may
    // open.
    for (const char* key : {"F1", "F2", "F3", "F4"}) game.Press(key);
    game.Step(2);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_EQ(progress->GetInventoryTickets(), tickets);
    EXPECT_TRUE(cheats->fpsActive);
    EXPECT_FALSE(CheatsController::CanvasActive);
    EXPECT_FLOAT_EQ(hud->alpha, 1);
    EXPECT_FLOAT_EQ(fps->alpha, 0);
    EXPECT_FALSE(core::seams::IsGameInterfaceHidden());

    // Even a debug popup created by hand goes away at once.
    ASSERT_TRUE(gm->CreatePopup(cheats->debugPopupPrefab, {}, {}, false));
    // The popup is accepted by CreatePopup and has to leave by itself within these frames.
    game.Step(3);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

// Checks each key on three levels where they apply: the controller's flag, what the canvas group
// shows, and the value held by the store.
TEST_F(DebugMenuFixture, FunctionKeysToggleTheCounterAndTheInterfaceAndAddTickets) {
    SetDebugMode(true);
    const int tickets = progress->GetInventoryTickets();
    game.Press("F1");
    EXPECT_TRUE(cheats->fpsActive);
    EXPECT_FLOAT_EQ(fps->alpha, 1);
    // The default passed to GetData is the opposite of the expected value, here and for the
    // interface flag below, so a key that was never stored fails the check.
    EXPECT_TRUE(store->GetData(CheatsController::kFpsActiveKey, false, false));

    // The group's own setting is remembered rather than taken to be true: showing the interface
    // again must restore it, not simply switch input on.
    const bool hudInteractable = hud->interactable;
    game.Press("F3");
    game.Step();
    EXPECT_FLOAT_EQ(hud->alpha, 0);
    EXPECT_FALSE(hud->blocksRaycasts);
    EXPECT_TRUE(core::seams::IsGameInterfaceHidden());
    EXPECT_FALSE(store->GetData(CheatsController::kCanvasActiveKey, true, false));
    game.Press("F3");
    game.Step();
    EXPECT_FLOAT_EQ(hud->alpha, 1);
    EXPECT_EQ(hud->interactable, hudInteractable) << "the interface gets its own input settings back";
    EXPECT_FALSE(core::seams::IsGameInterfaceHidden());

    game.Press("F4");
    EXPECT_EQ(progress->GetInventoryTickets(), tickets + CheatsController::kTicketsCheat);
    // The flags wait for the next save: no write of their own.
    EXPECT_FALSE(persistence::save::DumpText(store->dataContainer).find(CheatsController::kFpsActiveKey) !=
                 std::string::npos);
}

TEST_F(DebugMenuFixture, F2OpensAndClosesButNotOverAnotherPopup) {
    SetDebugMode(true);
    DebugPopupController* popup = OpenWithF2();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cheats->GetDebugPopup(), popup);
    EXPECT_EQ(popup->cheatsController.Get(), cheats);
    game.Press("F2");
    game.Step();
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_EQ(cheats->GetDebugPopup(), nullptr);

    // Both quick-swap buttons in one frame do the same, both ways.
    for (bool open : {true, false}) {
        // Both keys go into one Events call so that they count as pressed in the same frame. The
        // release afterwards makes the next round a new press: round one opens the popup, round
        // two closes it.
        game.Events({"key down A", "key down S"});
        game.Events({"key up A", "key up S"});
        game.Step(2);
        EXPECT_EQ(Popup() != nullptr, open);
    }

    const auto* document = engine::Assets::Get<player::progress::DocumentObject>("doc_memo");
    auto* documents = core::base::Seam<core::seams::DocumentPopups>::Get();
    // A real document popup takes the slot, so F2 meets a popup that is not its own and must
    // neither replace nor close it.
    ASSERT_TRUE(document && documents && documents->OpenDocument(nullptr, document, true));
    auto* other = gm->GetCurrentPopup();
    game.Press("F2");
    game.Step(2);
    EXPECT_EQ(gm->GetCurrentPopup(), other);
    EXPECT_EQ(cheats->GetDebugPopup(), nullptr);
}

// Uses two items that can be held only once: one already in the inventory, which must be missing
// from the list, and one that is picked from the list and must be missing the next time.
TEST_F(DebugMenuFixture, ItemsTabListsWhatCanStillBeFoundAndForgetsAPickUp) {
    SetDebugMode(true);
    const auto* held = engine::Assets::Get<ItemObject>("hat_straw");
    const auto* wanted = engine::Assets::Get<ItemObject>("key_boots");
    ASSERT_TRUE(held && wanted && held->OnlyOne && wanted->OnlyOne);
    // The item is added before the popup opens, so it is already held when the tab makes its list.
    progress->InventoryAddItem(held);

    DebugPopupController* popup = OpenWithF2();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentTab, DebugPopupController::Tab::Items);
    EXPECT_FALSE(Lists(popup, held->GetName())) << "already held";
    EXPECT_TRUE(Lists(popup, popup->heartItemObject->GetName())) << "the heart is offered too";
    ASSERT_TRUE(Choose(popup, wanted->GetName()));
    game.Step(3);
    EXPECT_TRUE(progress->InventoryContainsItem(wanted));
    // Picking an item also closes the debug popup, so the popup pointer is not used again until F2
    // opens it anew.
    EXPECT_EQ(cheats->GetDebugPopup(), nullptr);
    // Closes at most ten popups, one a frame, so one that kept coming back could not hang the
    // test; the slot has to be free for the next F2.
    for (int i = 0; i < 10 && gm->GetCurrentPopup(); ++i) {  // the get-item card, if any
        gm->LosePopup();
        game.Step();
    }

    popup = OpenWithF2();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Lists(popup, wanted->GetName()));
    // Shows that the list has rows at all; without this, an empty list would also pass the check
    // above.
    EXPECT_FALSE(Labels(popup).empty());
}

TEST_F(DebugMenuFixture, MapsCheatGoesToTheMapsDefaultSpawner) {
    SetDebugMode(true);
    DebugPopupController* popup = OpenWithF2();
    ASSERT_NE(popup, nullptr);
    popup->ShowMaps();
    // Gives the tab a frame to replace its rows before they are read.
    game.Step();
    const auto* village = engine::Assets::Get<core::hub::MapObject>("demo_village");
    ASSERT_NE(village, nullptr);
    EXPECT_TRUE(Lists(popup, "demo_meadow"));
    ASSERT_TRUE(Choose(popup, "demo_village"));
    // Four seconds at 60 frames a second, time for the scene change to finish before the map, the
    // spawner and the popup slot are checked.
    game.Step(240);
    EXPECT_EQ(test_support::CurrentMapIndex(), village->Index);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), village->DefaultSpawnerIndex);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr) << "the old scene took the popup with it";
    EXPECT_NE(test_support::FindNamed(game.runtime(), "Cheats"), nullptr);
}

// Runs the develop actions by their ids through Cheat, not through the rows, and checks the
// lasting effect of each one in the save, the preferences, the review period or the counter flag.
TEST_F(DebugMenuFixture, DevelopActionsWriteTheSaveAtOnceAndSetTheirPreferences) {
    SetDebugMode(true);
    DebugPopupController* popup = OpenWithF2();
    ASSERT_NE(popup, nullptr);
    popup->ShowDevelop();
    game.Step();
    // The tab must show exactly one row for each entry of developOptions.
    EXPECT_EQ(Labels(popup).size(), popup->developOptions.size());

    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    // Stored without asking for a write. The two frames after it prove that the value alone causes
    // none, so the single write counted later belongs to the action.
    store->SetData("debug_test_unsaved", true, false);
    game.Step(2);
    ASSERT_EQ(writes, 0);
    popup->Cheat(DebugPopupController::kCompleteAndSave);
    store->Flush();
    game.Step();
    EXPECT_EQ(writes, 1);
    // The written data must also hold the value that was waiting, which shows that the action
    // saves the whole store and not just its own flag.
    const std::string written = persistence::save::DumpText(store->dataContainer);
    EXPECT_NE(written.find("debug_test_unsaved"), std::string::npos) << written;
    EXPECT_TRUE(store->GetData(player::progress::PlayerManager::kCompletedKey, false, false));

    popup->Cheat(DebugPopupController::kWatchedCredits);
    EXPECT_EQ(engine::Prefs::GetInt("watched_credits", 0), 1);
    auto* review = platform::review::ReviewSingletone::Instance();
    ASSERT_NE(review, nullptr);
    popup->Cheat(DebugPopupController::kShortReviewReminder);
    EXPECT_EQ(review->ReminderPeriod(), 1) << "a review prompt after one play minute";
    // Only the change is checked, since the counter may start on or off.
    const bool wasFps = cheats->fpsActive;
    popup->Cheat(DebugPopupController::kToggleFps);
    EXPECT_NE(cheats->fpsActive, wasFps);
    // An unknown id must be ignored: the popup is still the current one a frame later.
    popup->Cheat(42);  // no such action
    game.Step();
    EXPECT_EQ(Popup(), popup);
}

// Pins the exact frame of the rewrite with an interval of 60, then shows that -1 rewrites on the
// next frame whatever its number.
TEST_F(DebugMenuFixture, TheCounterRewritesItsTextOnItsCadence) {
    auto* counter = fps->gameObject()->GetComponent<FPSCounterController>();
    ASSERT_NE(counter, nullptr);
    auto* text = counter->_fpstxt.Get();
    ASSERT_NE(text, nullptr);
    counter->_freqUpdate = 60;
    while (game.runtime().frameCount() % 60 != 1) game.Step();
    // The loop above stops just past a multiple of 60. From frame 61, for example, 58 steps lead
    // to 119, where the text must still be stale, and one more leads to 120, where it is
    // rewritten.
    text->SetText("stale");
    game.Step(58);
    EXPECT_EQ(text->text(), "stale");
    game.Step();  // a multiple of 60
    EXPECT_EQ(text->text(), FPSCounterController::Format(counter->addTxt, counter->_fpszam));
    EXPECT_NEAR(counter->_fpszam, 60, 1) << "the smoothed rate settles on the frame rate";
    // The last step ended on a multiple of 60, so the next frame is not one; a rewrite there can
    // only come from the new setting.
    counter->_freqUpdate = -1;
    text->SetText("stale");
    game.Step();
    EXPECT_NE(text->text(), "stale");
}

}  // namespace

// Covers the edges of the interval: -1 rewrites on frame 7, 60 rewrites on 0 and 120 but not on
// 59, and 0 rewrites on frame 0 only among the cases tried, so it must not end in a division by
// zero.
TEST(FpsCounterText, CadenceAndFormat) {
    struct Case {
        int freq;
        long long frame;
        bool rewrites;
    } cases[] = {{60, 0, true}, {60, 59, false}, {60, 120, true}, {-1, 7, true}, {0, 0, true}, {0, 60, false}, {1, 13, true}};
    for (const Case& c : cases)
        EXPECT_EQ(FPSCounterController::RewritesOn(c.frame, c.freq), c.rewrites) << c.freq << " @ " << c.frame;
    EXPECT_EQ(FPSCounterController::Format("Main", 59.96), "Main fps:60.0");
    EXPECT_EQ(FPSCounterController::Format("", 1234.56), " fps:1,234.6");
    // Rounding comes before grouping: 999.96 becomes 1000.0 and only then gets its comma.
    EXPECT_EQ(FPSCounterController::Format("x", 999.96), "x fps:1,000.0");
    // An infinite rate is shown as 0.0 instead of a text for infinity.
    EXPECT_EQ(FPSCounterController::Format("x", INFINITY), "x fps:0.0");
}

// NextFace takes the number of faces, the current index and a draw from 0 up to but not including
// 1. With no faces it gives -1, with one it keeps index 0, and with more it must never repeat the
// current one.
TEST(DebugHostFaces, ANewFaceOnlyWhenThereAreTwo) {
    EXPECT_EQ(DebugPopupController::NextFace(0, -1, 0.5f), -1);
    EXPECT_EQ(DebugPopupController::NextFace(1, 0, 0.9f), 0);
    // The draws cover both ends of the range and its middle. With two faces the result is the
    // other one whatever the draw; with three it must stay within 0 to 2.
    for (float draw : {0.0f, 0.5f, 0.999f}) {
        EXPECT_EQ(DebugPopupController::NextFace(2, 0, draw), 1);
        for (int current = 0; current < 3; ++current) {
            const int next = DebugPopupController::NextFace(3, current, draw);
            EXPECT_NE(next, current);
            EXPECT_TRUE(next >= 0 && next < 3);
        }
    }
    // With -1 as the current index no face is left out, so a draw close to 1 reaches the last
    // index, 2, and must not run past it to 3.
    EXPECT_EQ(DebugPopupController::NextFace(3, -1, 0.999f), 2);
}

// Checks in turn what must not turn debug mode on, how the option is parsed, and a host started
// with it.
TEST(DebugModeSource, OnlyTheSceneSwitchOrTheCommandLine) {
    {
        // The inner block ends this game before the host below boots, so the two never exist side
        // by side with their shared instances.
        test_support::BootedGame game("Main");
        ASSERT_TRUE(game.Booted());
        game.Step(3);
        // What a player could edit says debug: nothing listens.
        auto* store = persistence::save::ReadWriteSaveManager::Instance();
        ASSERT_NE(store, nullptr);
        for (const char* key : {"debugMode", "debug_mode", "debug"}) {
            store->SetData(key, true, true);
            engine::Prefs::SetInt(key, 1);
        }
        game.Step(3);
        EXPECT_FALSE(DebugModeSwitch::IsDebugMode());
        game.Press("F4");
        // F4 adds tickets in debug mode, so a count of 0 shows that the cheat is off in practice
        // and not just that the query says so.
        EXPECT_EQ(player::progress::PlayerManager::Instance()->GetInventoryTickets(), 0);
    }
    app::HostOptions plain;
    std::string error;
    ASSERT_TRUE(app::ParseOptions({"--headless"}, plain, error));
    EXPECT_FALSE(plain.debug);
    app::HostOptions options;
    ASSERT_TRUE(app::ParseOptions({"--debug", "--headless", "--scene", "Main"}, options, error)) << error;
    ASSERT_TRUE(options.debug);
    // Declared before the host, so the directory that takes its data is still there until the host
    // has shut down.
    test_support::TempDir dir;
    options.gameData = "data";
    options.dataDir = dir.Path();
    {
        app::GameHost host(options);
        ASSERT_TRUE(host.Boot());
        host.Steps(3);
        EXPECT_TRUE(DebugModeSwitch::IsDebugMode());
        // The query is true although the scene's field is false: the command line is a second
        // source beside the switch and does not overwrite it.
        EXPECT_FALSE(DebugModeSwitch::Instance()->debugMode) << "the scene's switch stays as shipped";
    }
    // The command-line setting is static and outlives the host; left on, it would put later tests
    // in this process into debug mode.
    DebugModeSwitch::SetFromCommandLine(false);
}

}  // namespace diagnostics::debug_menu::test
