// The options popup in the real game: its selectors' ranges and wrapping,
// every setting written through them and kept across a restart, the About
// page, Back against Close from the pause menu and from the title.
#include "options_fixture.h"

#include <cmath>
#include <vector>

#include "engine/i18n/localization.h"
#include "engine/input/action_set.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "ui/messages/toast_popup_controller_answer.h"
#include "ui/options/options_manager.h"
#include "ui/options/screen_settings.h"
#include "ui/options_screens/options_keybind_controller.h"
#include "ui/title/about_text.h"

namespace ui::options_screens::test {
namespace {

using ui::options::OptionsManager;

// Each test gets a full game in the Main scene over a player-data folder of its own.
class OptionsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game->Booted());
        game->Step(5);
    }
    // Has to come before the game, which needs its path and must be destroyed first. The game sits
    // behind a pointer so that the restart test can end it and boot another over the same folder.
    test_support::TempDir dir;
    std::unique_ptr<Game> game = std::make_unique<Game>(dir.Path(), "Main");
};

TEST_F(OptionsPopupTest, SelectorsCoverTheirSettingsRangeAndWrapAtBothEnds) {
    OptionsManager* options = OptionsManager::Instance();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(game->OpenFromPause(), nullptr);
    const auto languages = options->GetLanguages();
    ASSERT_GE(languages.size(), 2u);
    // One row for each selector: its number of choices, the labels at both ends, and how to read
    // the stored value. Volumes go in tenths from 0 to 1, hence 11 choices; screenshake goes to 2,
    // hence 21. The God row reads the field, because GetGod reports 0 during a daily run whatever
    // is stored.
    struct Case {
        const char* selector;
        size_t choices;
        const char* first;
        const char* last;
        float (*stored)(const OptionsManager&);
        float lowest, highest;
    } cases[] = {
        {"Master", 11, "0%", "100%", [](const OptionsManager& o) { return o.GetMasterVolume(); }, 0, 1},
        {"Music", 11, "0%", "100%", [](const OptionsManager& o) { return o.GetMusicVolume(); }, 0, 1},
        {"Effects", 11, "0%", "100%", [](const OptionsManager& o) { return o.GetEffectsVolume(); }, 0, 1},
        {"Screenshake", 21, "0%", "200%", [](const OptionsManager& o) { return o.GetScreenshake(); }, 0, 2},
        {"Damage", 4, "auto", "3x", [](const OptionsManager& o) { return float(o.GetDamage()); }, 0, 3},
        {"God", 2, "off", "on", [](const OptionsManager& o) { return float(o.god); }, 0, 1},
        {"Speedrun", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetSpeedrun()); }, 0, 1},
        {"Patterns", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetPatterns()); }, 0, 1},
        {"Panning", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetPanAhead()); }, 0, 1},
        {"Heartbeat", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetHeartbeat()); }, 0, 1},
        {"ConfirmBack", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetConfirmBackFlipped()); }, 0, 1},
        {"Fullscreen", 2, "off", "on", [](const OptionsManager& o) { return float(o.GetFullscreen()); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // Also brings up the panel that holds the control, which matters because a selector sets
        // itself up only when its panel is first shown.
        OptionsSelectorController* s = game->Selector(c.selector);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetOptions().size(), c.choices);
        // Lower-cased, so the test depends on the words and not on their capitals.
        EXPECT_EQ(engine::i18n::ToLower(s->GetOptions().front()), c.first);
        EXPECT_EQ(engine::i18n::ToLower(s->GetOptions().back()), c.last);
        // Starts at the last choice and crosses the seam both ways. For Master that is 10, then 0
        // after a step right, then 10 again after a step left, with the stored volume going to 0
        // and back to 1.
        s->SetSelection(static_cast<int>(c.choices) - 1);
        s->Step(+1);
        EXPECT_EQ(s->selection, 0) << "right after the last choice comes the first";
        // Read right after the step with no frame between, so the selector has to store the value
        // at once. The small tolerance is for fractions that float cannot hold exactly.
        EXPECT_NEAR(c.stored(*options), c.lowest, 1e-5);
        s->Step(-1);
        EXPECT_EQ(s->selection, static_cast<int>(c.choices) - 1) << "left before the first comes the last";
        EXPECT_NEAR(c.stored(*options), c.highest, 1e-5);
    }
    // The language selector offers every language and stores the one chosen.
    OptionsSelectorController* language = game->Selector("Language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->GetOptions(), languages);
    // The step left wraps to the last language and the step right returns to the first, so the
    // shared localization is not left in another language.
    language->SetSelection(0);
    language->Step(-1);
    EXPECT_EQ(options->GetLanguage(), languages.back());
    language->Step(+1);
    EXPECT_EQ(options->GetLanguage(), languages.front());
}

TEST_F(OptionsPopupTest, AHeldPushStepsOnceAndAFreshPushStepsAgain) {
    ASSERT_NE(game->OpenFromPause(), nullptr);
    OptionsSelectorController* master = game->Selector("Master");
    ASSERT_NE(master, nullptr);
    game->Step();
    // The arrow keys reach only the focused control, so nothing below means anything unless this
    // holds.
    ASSERT_TRUE(master->selected) << "a keyboard player's panel focuses its first control";
    const OptionsManager* options = OptionsManager::Instance();
    game->Events({"key down LeftArrow"});
    game->Step(30);
    // The volume starts at 100%, choice 10. The key has been down for 31 frames and has moved it
    // by one, to 9.
    EXPECT_EQ(master->selection, 9);
    EXPECT_FLOAT_EQ(options->GetMasterVolume(), 0.9f);
    // The release is what makes the next press count as a fresh push, which takes 9 to 8.
    game->Events({"key up LeftArrow"});
    game->Press("LeftArrow");
    EXPECT_EQ(master->selection, 8);
    EXPECT_EQ(master->selectionText.Get()->text(), "80%");
    // The neighbouring control is reached by up and down only.
    game->Press("RightArrow");
    // Right changed the value of this selector; the focus did not move on to another control.
    EXPECT_EQ(Game::Control("Master"), engine::ui::EventSystem::Current()->currentSelectedGameObject());
}

TEST_F(OptionsPopupTest, ATapOnTheChoiceListsEveryChoiceAndAClickSteps) {
    ASSERT_NE(game->OpenFromPause(), nullptr);
    OptionsSelectorController* damage = game->Selector("Damage");
    ASSERT_NE(damage, nullptr);
    damage->SetSelection(2);
    damage->ClickButtonChange();  // the last input was a key: it steps
    EXPECT_EQ(damage->selection, 3);
    EXPECT_FALSE(damage->PopdownShown());

    // The tap lands in a corner of the screen. Its purpose is to make touch the last device used,
    // which is what turns the same click from a step into opening the list.
    game->Events({"touch 1 down 0.02 0.02"});
    game->Events({"touch 1 up"});
    ASSERT_EQ(engine::input::InputSystem::Current()->LastDeviceKind(), engine::input::InputKind::Touch);
    damage->ClickButtonChange();
    ASSERT_TRUE(damage->PopdownShown());
    engine::GameObject* list = damage->popdownList.Get();
    EXPECT_EQ(list->parent(), Game::Popup()->heightOptionFolder.Get()) << "drawn above the panel";
    std::vector<std::string> rows;
    // Inactive rows are skipped, so only the rows the player can see are compared.
    for (engine::GameObject* row : list->children())
        if (row->activeSelf()) rows.push_back(row->GetComponentInChildren<engine::ui::Text>()->text());
    // The list starts at the current choice and wraps round: from 3 the rows are 3, 0, 1, 2.
    EXPECT_EQ(rows, (std::vector<std::string>{"3x", "auto", "1x", "2x"})) << "the current choice first";
    // The argument is the number of the choice, not the place in the list. The second row shown is
    // "auto", choice 0, yet ChooseRow(1) stores damage 1, the "1x".
    damage->ChooseRow(1);
    EXPECT_EQ(OptionsManager::Instance()->GetDamage(), 1);
    game->Step();
    game->Events({"touch 1 down 0.02 0.02"});
    game->Events({"touch 1 up"});
    EXPECT_FALSE(damage->PopdownShown()) << "a release elsewhere closes the list";
    // Closing also undoes the move made for drawing: the list is once more a child of the
    // selection text.
    EXPECT_EQ(list->parent(), damage->selectionText.Get()->gameObject());
}

TEST_F(OptionsPopupTest, ALanguageChangeRelabelsTheSelectorsTheHeaderAndTheBackButton) {
    OptionsPopupController* popup = game->OpenFromPause();
    ASSERT_NE(popup, nullptr);
    OptionsSelectorController* god = game->Selector("God");
    OptionsSelectorController* damage = game->Selector("Damage");
    ASSERT_TRUE(god && damage);
    // Moved off its default first, so that a selector falling back to "off" when its labels are
    // rebuilt would be noticed.
    god->SetSelection(1);
    engine::i18n::Localization& words = engine::i18n::Localization::Main();
    OptionsManager::Instance()->SetLanguage(words.Languages()[1]);
    // The option lists, the header and the back button are checked before any frame runs, so they
    // must follow the language change directly. The selection's own text is given one frame.
    EXPECT_EQ(god->GetOptions(), (std::vector<std::string>{words.Translate("selector_off"), words.Translate("selector_on")}));
    EXPECT_EQ(god->selection, 1) << "the choice stays";
    EXPECT_EQ(damage->GetOptions().front(), words.Translate("popup_options_damage_auto"));
    EXPECT_EQ(popup->headerText.Get()->text(), words.Translate("popup_options_game"));
    EXPECT_EQ(popup->backButtonText.Get()->text(), words.Translate("popup_options_close"));
    game->Step();
    EXPECT_EQ(god->selectionText.Get()->text(), words.Translate("selector_on"));
    // The localization is shared by the whole program, so the first language is put back for the
    // tests that follow.
    OptionsManager::Instance()->SetLanguage(words.Languages().front());
}

TEST_F(OptionsPopupTest, StoredValuesShowAsTheNearestChoice) {
    OptionsManager* options = OptionsManager::Instance();
    // A stored value a hair below a choice (0.7 read back in double
    // precision is 6.9999... tenths) shows that choice, not the one below.
    options->SetMasterVolume(0.7f);
    // In tenths this is 2.9999: cutting off the fraction would show 20%, while the nearest choice
    // is 3, shown as 30%. Likewise 0.89999 must show 90% and 1.09999 must show 110%.
    options->SetMusicVolume(0.29999f);
    options->SetEffectsVolume(0.89999f);
    options->SetScreenshake(1.09999f);
    // Opened only after the values are stored, because the selectors take their choice from them
    // when their panel is first shown.
    ASSERT_NE(game->OpenFromPause(), nullptr);
    const struct {
        const char* selector;
        int choice;
    } cases[] = {{"Master", 7}, {"Music", 3}, {"Effects", 9}, {"Screenshake", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        OptionsSelectorController* s = game->Selector(c.selector);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->selection, c.choice);
        ASSERT_NE(s->selectionText.Get(), nullptr);
        EXPECT_EQ(s->selectionText.Get()->text(), std::to_string(c.choice * 10) + "%");
    }
}

TEST_F(OptionsPopupTest, EverySettingIsKeptAcrossARestart) {
    ui::options::MemoryScreenSettings screen;
    screen.modes = {{1280, 720, 60}, {1920, 1080, 60}};
    screen.current = {1920, 1080, 60};
    // Plugged in before the popup opens, so the Resolution and Fullscreen selectors work on these
    // two modes and not on a real display.
    ui::options::ScreenSettings::Plug(&screen);
    ASSERT_NE(game->OpenFromPause(), nullptr);
    // The choices for the stored settings differ from the defaults, for example Master 4 against
    // 10 and Patterns 0 against 1. A restart that lost a value would therefore come up with the
    // wrong one.
    const struct {
        const char* selector;
        int choice;
    } choices[] = {{"Master", 4},   {"Music", 2},    {"Effects", 8},   {"Screenshake", 5}, {"Damage", 3},
                   {"God", 1},      {"Speedrun", 1}, {"Patterns", 0},  {"Panning", 0},     {"Heartbeat", 0},
                   {"ConfirmBack", 1}, {"Language", 1}, {"Fullscreen", 1}, {"Resolution", 0}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.selector);
        OptionsSelectorController* s = game->Selector(c.selector);
        ASSERT_NE(s, nullptr);
        ASSERT_GT(s->GetOptions().size(), static_cast<size_t>(c.choice));
        // Through the pop-down list, as a touch player picks.
        s->ShowPopdown();
        // Takes the number of the choice whatever order the list shows, so the table's numbers can
        // be passed as they are.
        s->ChooseRow(c.choice);
        s->HidePopdown();
    }
    // Display settings are checked here and not after the restart, because this screen is
    // unplugged before the second boot.
    EXPECT_EQ(screen.current, (ui::options::DisplayMode{1280, 720, 60}));
    EXPECT_TRUE(screen.fullscreen);
    const std::string japanese = OptionsManager::Instance()->GetLanguages()[1];
    EXPECT_EQ(engine::i18n::Localization::Main().CurrentLanguage(), japanese);
    // And one key rebound.
    Game::Popup()->DisplayKeybinds();
    game->Step();
    auto* row = Game::Control("KeyInteract")->GetComponent<OptionsKeybindController>();
    // The row must be listening before the key arrives, hence the frame between Press and the D
    // key. The frame after it lets the new binding settle before the game is ended.
    row->Press();
    game->Step();
    game->Press("D");
    game->Step();
    ui::options::ScreenSettings::Plug(nullptr);

    // The first game is destroyed before the second is built. Assigning the new one directly would
    // boot it while the old one was still running over the same folder.
    game.reset();
    game = std::make_unique<Game>(dir.Path(), "Main");
    ASSERT_TRUE(game->Booted());
    game->Step(3);
    // Fetched again: the manager used before the restart went away with its game.
    const OptionsManager* o = OptionsManager::Instance();
    EXPECT_FLOAT_EQ(o->GetMasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(o->GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(o->GetEffectsVolume(), 0.8f);
    EXPECT_FLOAT_EQ(o->GetScreenshake(), 0.5f);
    EXPECT_EQ(o->GetDamage(), 3);
    // The stored field, not GetGod, since the question is what was kept and not what applies at
    // the moment.
    EXPECT_EQ(o->god, 1);
    EXPECT_EQ(o->GetSpeedrun(), 1);
    EXPECT_EQ(o->GetPatterns(), 0);
    EXPECT_EQ(o->GetPanAhead(), 0);
    EXPECT_EQ(o->GetHeartbeat(), 0);
    EXPECT_EQ(o->GetConfirmBackFlipped(), 1);
    EXPECT_EQ(o->GetLanguage(), japanese);
    EXPECT_EQ(engine::i18n::Localization::Main().CurrentLanguage(), japanese);
    auto* actions = input::devices::DeviceManager::GetGorbelActions();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->Interact.FirstKey(), engine::input::Key::D);
}

TEST_F(OptionsPopupTest, TheAboutPageShowsTheVersionAndGivesTheControlsBack) {
    OptionsPopupController* popup = game->OpenFromPause();
    ASSERT_NE(popup, nullptr);
    popup->About();
    game->Step(2);
    auto* about = popup->aboutPopupController.Get();
    ASSERT_NE(about, nullptr);
    auto* text = about->gameObject()->GetComponentInChildren<ui::title::AboutText>();
    ASSERT_NE(text, nullptr);
    const std::string& shown = text->gameObject()->GetComponent<engine::ui::Text>()->text();
    // The version is looked for inside the text the player sees, so the surrounding words may
    // change freely.
    EXPECT_NE(shown.find(ui::title::AboutText::kVersion), std::string::npos) << shown;
    EXPECT_EQ(shown.find("#####"), std::string::npos) << shown;
    EXPECT_FALSE(popup->backButton.Get()->interactable) << "the popup's controls wait behind the page";
    // Escape leaves the page only, not the popup too.
    game->Step(60);
    game->Press("Escape");
    game->Step(30);
    EXPECT_FALSE(popup->AboutOpen());
    // The same popup object is still open and not closing, so the one Escape was used up by the
    // page and did not reach the popup behind it.
    EXPECT_EQ(Game::Popup(), popup);
    EXPECT_FALSE(popup->GetClosing());
    EXPECT_TRUE(popup->backButton.Get()->interactable);
}

TEST_F(OptionsPopupTest, BackReturnsToTheParentPanelAndCloseBringsThePauseMenuBack) {
    OptionsPopupController* popup = game->OpenFromPause();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->inGame);
    auto* gm = core::hub::GameManager::Instance();
    // The pause state is dropped while the options are up; it is the popup itself that keeps game
    // time at 0.
    EXPECT_FALSE(gm->GetPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup stops game time";
    popup->DisplayKeybinds();
    ASSERT_STREQ(popup->CurrentPanel()->Name.c_str(), OptionsPopupController::kKeybindPanel);
    // Each Escape goes up one level: key bindings to controls, controls to game. Only the third,
    // on the top panel, closes the popup.
    game->Press("Escape");
    ASSERT_EQ(Game::Popup(), popup);
    EXPECT_STREQ(popup->CurrentPanel()->Name.c_str(), OptionsPopupController::kControlsPanel);
    game->Press("Escape");
    EXPECT_STREQ(popup->CurrentPanel()->Name.c_str(), OptionsPopupController::kGamePanel);
    // The top panel has no parent to return to, so its button offers to close instead.
    EXPECT_EQ(popup->backButtonText.Get()->text(),
              engine::i18n::ToLower(engine::i18n::Localization::Main().Translate("popup_options_close")));
    game->Press("Escape");
    // Time for the closing to finish; the pause menu is looked for only once no popup is current.
    game->Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_TRUE(gm->GetPaused()) << "closed in game, the pause menu returns";
}

TEST(OptionsFromTheTitle, CloseLeavesTheTitleAsItWas) {
    test_support::TempDir dir;
    Game game(dir.Path(), "Menu");
    ASSERT_TRUE(game.Booted());
    game.Step(10);
    auto* menu = Game::FindRoot<ui::title::MenuController>("Menu", "MenuController");
    ASSERT_NE(menu, nullptr);
    menu->Options();
    game.Step(2);
    OptionsPopupController* popup = Game::Popup();
    ASSERT_NE(popup, nullptr);
    // This flag is the difference from the pause-menu route, where it is true and closing brings
    // back the pause.
    EXPECT_FALSE(popup->inGame);
    // The popup is still on its opening panel, so a single Back closes it.
    popup->Back();
    game.Step(30);
    auto* gm = core::hub::GameManager::Instance();
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(gm->GetPaused()) << "the title has no pause menu to bring back";
}

}  // namespace
}  // namespace ui::options_screens::test
