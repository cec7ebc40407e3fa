// The key bindings panel: a row listens for keyboard keys only and saves at
// once; holding F12 resets every binding once per hold, on unscaled time
// (the popup holds game time at 0).
#include "options_fixture.h"

#include "engine/input/action_set.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "ui/options_screens/keybind_reset_tool_controller.h"
#include "ui/options_screens/options_keybind_controller.h"

namespace ui::options_screens::test {
namespace {

using engine::input::Key;
using input::devices::DeviceManager;

// Each test starts on the key bindings panel, reached through the pause menu as a player would,
// with game time stopped behind it.
class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        game.Step(5);
        popup = game.OpenFromPause();
        ASSERT_NE(popup, nullptr);
        popup->DisplayKeybinds();
        game.Step();
        actions = DeviceManager::GetGorbelActions();
        ASSERT_NE(actions, nullptr);
    }
    // Null when no control of the open popup has this name or the control is not a key row, so the
    // tests check the result before using it.
    OptionsKeybindController* Row(const char* name) {
        engine::GameObject* o = Game::Control(name);
        return o ? o->GetComponent<OptionsKeybindController>() : nullptr;
    }
    // Declared before the game, which takes its path on construction. Destruction runs the other
    // way round, so the game is gone before its folder is.
    test_support::TempDir dir;
    Game game{dir.Path(), "Main"};
    OptionsPopupController* popup = nullptr;
    input::devices::GorbelActions* actions = nullptr;
};

TEST_F(KeyBindingsTest, ARowTakesTheNextKeyboardKeyOnlyAndSavesAtOnce) {
    OptionsKeybindController* row = Row("KeySwap");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->displayText.Get()->text(), "c");
    row->Press();
    game.Step();
    ASSERT_TRUE(row->listening);
    // A pad button and a mouse press are no keys.
    game.Events({"pad 0 added gamepad Test Pad"});
    game.Events({"pad 0 button down x"});
    game.Events({"pad 0 button up x"});
    game.Events({"mouse down left"});
    game.Events({"mouse up left"});
    game.Step();
    EXPECT_TRUE(row->listening);
    // Still listening is not enough: the pad's x and the mouse button must not have got into the
    // binding either.
    EXPECT_EQ(actions->Swap.FirstKey(), Key::C);
    game.Press("V");
    game.Step();
    EXPECT_FALSE(row->listening);
    EXPECT_EQ(actions->Swap.FirstKey(), Key::V);
    EXPECT_EQ(row->displayText.Get()->text(), "v") << "the row shows the new key at once";
    const std::string saved = engine::Prefs::GetString(DeviceManager::kBindingsKey);
    // Compared with no confirming step in between; the popup is still open, so the save cannot
    // depend on closing it.
    EXPECT_EQ(saved, actions->SaveBindings()) << "and the bindings are saved";
    EXPECT_EQ(Game::Popup(), popup);
}

TEST_F(KeyBindingsTest, EscapeGivesUpListeningWithoutLeavingThePanel) {
    OptionsKeybindController* row = Row("KeyUse");
    ASSERT_NE(row, nullptr);
    row->Press();
    game.Step();
    game.Press("Escape");
    game.Step();
    EXPECT_FALSE(row->listening);
    EXPECT_EQ(actions->Use.FirstKey(), Key::X);
    // On this panel Escape normally goes back to the parent panel. While a row is listening, the
    // same press only ends the listening, and the key stays X.
    EXPECT_STREQ(popup->CurrentPanel()->Name.c_str(), OptionsPopupController::kKeybindPanel);
}

TEST_F(KeyBindingsTest, HoldingF12ResetsOnceAfterFiveSecondsWhileTimeStandsStill) {
    auto* tool = Game::Popup()->gameObject()->GetComponentInChildren<KeybindResetToolController>();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // A key that is not the default, so a reset shows up as the return to Z.
    actions->Interact.SetBindings({engine::input::Binding::FromKey(Key::J)});

    // 4.9 s and let go: nothing, and the count starts again.
    game.Events({"key down F12"});
    // With the frame of the key press this makes 293 frames at 60 a second, about 4.88 s, just
    // short of the five.
    game.Step(292);
    game.Events({"key up F12"});
    EXPECT_EQ(actions->Interact.FirstKey(), Key::J);
    EXPECT_FALSE(tool->done);
    // Letting go puts the whole time back on the timer, so short holds do not add up to a reset.
    EXPECT_FLOAT_EQ(tool->resetTimer, tool->resetTime);

    // 10 s: reset once, at five.
    game.Events({"key down F12"});
    // 311 frames with the press, about 5.18 s: just past the limit.
    game.Step(310);
    EXPECT_TRUE(tool->done);
    EXPECT_EQ(actions->Interact.FirstKey(), Key::Z);
    // Changed again while F12 is still down. By the end of the next wait the hold has lasted 601
    // frames, about 10 s, so a timer that started over would bring Z back.
    actions->Interact.SetBindings({engine::input::Binding::FromKey(Key::J)});
    game.Step(290);
    EXPECT_EQ(actions->Interact.FirstKey(), Key::J) << "one reset per hold";
    game.Events({"key up F12"});
    EXPECT_EQ(engine::Prefs::GetString(DeviceManager::kBindingsKey).find("J"), std::string::npos)
        << "the reset saved the defaults";
}

}  // namespace
}  // namespace ui::options_screens::test
