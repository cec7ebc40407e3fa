// The action set's default bindings, the gameplay questions on each kind of
// device, rebinding and the stored bindings, gamepad styles, the joystick
// layer and the touch controls' visibility.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "input_fixture.h"

namespace input::devices::test {
namespace {

using engine::Prefs;
using engine::Vec2;
using engine::input::InputKind;

// The exact text SaveBindings gives for an untouched action set. Lines follow the order in which
// the actions are created, and the sign before an axis picks one half of it: up is -lefty, down is
// +lefty. Tests below compare against it whole, also after a reset and after damaged bindings are
// replaced, so a changed default or a new action must be entered here too.
constexpr const char* kDefaultBindingsText =
    "# sprout bindings v1\n"
    "Move Left = key:LeftArrow axis:-leftx pad:dpleft\n"
    "Move Right = key:RightArrow axis:+leftx pad:dpright\n"
    "Move Up = key:UpArrow axis:-lefty pad:dpup\n"
    "Move Down = key:DownArrow axis:+lefty pad:dpdown\n"
    "Aim Left = axis:-rightx\n"
    "Aim Right = axis:+rightx\n"
    "Aim Up = axis:-righty\n"
    "Aim Down = axis:+righty\n"
    "Interact = key:Z pad:a\n"
    "Use = key:X pad:b\n"
    "Swap = key:C pad:x\n"
    "Quick Swap Left = key:A pad:leftshoulder\n"
    "Quick Swap Right = key:S pad:rightshoulder\n"
    "Start = key:Return pad:start\n"
    "Cancel = key:Escape\n";

using DeviceManagerTest = InputFixture;

// Checks the order twice, through the saved text and through the list of actions, so an action
// that moves fails both comparisons.
TEST_F(DeviceManagerTest, ActionsAreCreatedInOrderWithTheDefaultBindings) {
    Boot();
    EXPECT_EQ(Actions().SaveBindings(), kDefaultBindingsText);
    std::vector<std::string> names;
    for (const auto& a : Actions().Actions()) names.push_back(a->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Move Left", "Move Right", "Move Up", "Move Down", "Aim Left", "Aim Right",
                                               "Aim Up", "Aim Down", "Interact", "Use", "Swap", "Quick Swap Left",
                                               "Quick Swap Right", "Start", "Cancel"}));
    EXPECT_FALSE(Prefs::HasKey(DeviceManager::kBindingsKey));  // nothing stored until a change
}

// Every default binding drives its action, and only its action.
TEST_F(DeviceManagerTest, EveryActionAnswersItsKeyAndItsPadControls) {
    Boot();
    // The pad has to be connected before the loop, since many of the replay lines speak to pad 0.
    ConnectPad();
    struct Case {
        const char* action;
        std::vector<std::pair<std::string, std::string>> pressRelease;  // replay lines after the frame number
    };
    const std::vector<Case> cases = {
        {"Move Left", {{"key down LeftArrow", "key up LeftArrow"}, {"pad 0 axis leftx -1", "pad 0 axis leftx 0"},
                       {"pad 0 button down dpleft", "pad 0 button up dpleft"}}},
        {"Move Right", {{"key down RightArrow", "key up RightArrow"}, {"pad 0 axis leftx 1", "pad 0 axis leftx 0"},
                        {"pad 0 button down dpright", "pad 0 button up dpright"}}},
        {"Move Up", {{"key down UpArrow", "key up UpArrow"}, {"pad 0 axis lefty -1", "pad 0 axis lefty 0"},
                     {"pad 0 button down dpup", "pad 0 button up dpup"}}},
        {"Move Down", {{"key down DownArrow", "key up DownArrow"}, {"pad 0 axis lefty 1", "pad 0 axis lefty 0"},
                       {"pad 0 button down dpdown", "pad 0 button up dpdown"}}},
        {"Aim Left", {{"pad 0 axis rightx -1", "pad 0 axis rightx 0"}}},
        {"Aim Right", {{"pad 0 axis rightx 1", "pad 0 axis rightx 0"}}},
        {"Aim Up", {{"pad 0 axis righty -1", "pad 0 axis righty 0"}}},
        {"Aim Down", {{"pad 0 axis righty 1", "pad 0 axis righty 0"}}},
        {"Interact", {{"key down Z", "key up Z"}, {"pad 0 button down a", "pad 0 button up a"}}},
        {"Use", {{"key down X", "key up X"}, {"pad 0 button down b", "pad 0 button up b"}}},
        {"Swap", {{"key down C", "key up C"}, {"pad 0 button down x", "pad 0 button up x"}}},
        {"Quick Swap Left", {{"key down A", "key up A"}, {"pad 0 button down leftshoulder", "pad 0 button up leftshoulder"}}},
        {"Quick Swap Right", {{"key down S", "key up S"}, {"pad 0 button down rightshoulder", "pad 0 button up rightshoulder"}}},
        {"Start", {{"key down Return", "key up Return"}, {"pad 0 button down start", "pad 0 button up start"}}},
        {"Cancel", {{"key down Escape", "key up Escape"}}},
    };
    // Plays each press and its release in separate steps. The release matters: a control left down
    // would still be held when the next one is tried, and the following checks could not tell the
    // two apart.
    for (const Case& c : cases) {
        for (const auto& [press, release] : c.pressRelease) {
            SCOPED_TRACE(std::string(c.action) + " by '" + press + "'");
            Step(press);
            // Looks at the whole action set after a single press, so a control that is bound twice
            // shows up. For "key down Z", Interact must read pressed and the other fourteen
            // actions must not.
            for (const auto& a : Actions().Actions())
                EXPECT_EQ(a->WasPressed(), a->Name() == c.action) << a->Name();
            // rfind with position 0 can match only at the start, so this is a prefix test: "pad 0
            // button down a" counts as controller input, "key down Z" as keyboard.
            const bool fromPad = press.rfind("pad", 0) == 0;
            EXPECT_EQ(Actions().LastInputType(), fromPad ? InputKind::Controller : InputKind::KeyboardMouse);
            Step(release);
            EXPECT_FALSE(Actions().Find(c.action)->IsPressed());
        }
    }
    // The two-axis actions: x right, y up.
    Step({"key down LeftArrow", "key down UpArrow"});
    EXPECT_EQ(Actions().Move.Value().x < 0, true);
    EXPECT_GT(Actions().Move.Value().y, 0);
    // The arrow keys are still down at this point, yet Aim reads exactly (1, 0): movement keys do
    // not leak into the aim value.
    Step("pad 0 axis rightx 1");
    EXPECT_EQ(Actions().Aim.Value(), (Vec2{1, 0}));
}

// Walks through the gate on gameplay questions. With the count at -1 and no pad, Interact, Use,
// Swap, Quick Swap Left and Move give nothing, while AnyButtonDown, BackButtonDown, Cancel and
// Start still answer. Once the count reaches 0 the same keys work for gameplay as well.
TEST_F(DeviceManagerTest, WithoutAPadAndWithTheTouchControlsHiddenGameplayInputIsOff) {
    Boot();
    ASSERT_EQ(dm->touchStickCountEnable, -1);  // hidden until the gameplay interface shows them
    EXPECT_TRUE(log->Contains("Set View Touch stick count:-1"));
    // LeftArrow goes down here and is not released again in this test. The Move check near the end
    // depends on that.
    Step({"key down Z", "key down X", "key down C", "key down LeftArrow", "key down A"});
    EXPECT_FALSE(dm->GetInteractAction());
    EXPECT_FALSE(dm->GetUseAction());
    EXPECT_FALSE(dm->GetSwapAction());
    EXPECT_FALSE(dm->GetQuickSwapLeftAction());
    EXPECT_EQ(dm->Move(), (Vec2{0, 0}));
    EXPECT_TRUE(dm->AnyButtonDown());  // but the keys still move a popup on (popups hide the touch controls)
    Step({"key up Z", "key up X", "key up C", "key up A"});
    // False although LeftArrow is still down, so what remains held from the earlier step does not
    // keep a popup moving on.
    EXPECT_FALSE(dm->AnyButtonDown());
    Step({"key down Z", "key down X", "key down C", "key down A"});
    Step("mouse down left");
    EXPECT_TRUE(dm->AnyButtonDown());
    Step({"mouse up left", "key down Escape"});
    EXPECT_TRUE(dm->AnyButtonDown());
    EXPECT_TRUE(dm->BackButtonDown());
    EXPECT_TRUE(dm->GetCancelAction());  // the pause menu still closes
    Step({"key up Escape", "key down Return"});
    EXPECT_TRUE(dm->GetStartAction());

    // Raises the count from -1 to 0, which opens the gate for keyboard gameplay input.
    dm->SetViewTouchStick(true);  // the gameplay interface is up
    // Z, X, C and A are still down from before the gate opened. They must go up first, because the
    // gameplay questions ask for a new press and a held key would not give one.
    Step({"key up Z", "key up X", "key up C", "key up A", "key up Return"});
    Step({"key down Z", "key down X", "key down C", "key down A"});
    EXPECT_TRUE(dm->GetInteractAction());
    EXPECT_TRUE(dm->GetUseAction());
    EXPECT_TRUE(dm->GetSwapAction());
    EXPECT_TRUE(dm->GetQuickSwapLeftAction());
    EXPECT_TRUE(dm->AnyButtonDown());
    EXPECT_EQ(dm->Move(), (Vec2{-1, 0}));  // LeftArrow still held
    Frame();  // held, not pressed again
    EXPECT_FALSE(dm->GetInteractAction());
    EXPECT_EQ(dm->GetLastInputType(), InputKind::KeyboardMouse);
    EXPECT_TRUE(dm->IsUsingKeyboard());
    EXPECT_FALSE(dm->UsingController());
}

TEST_F(DeviceManagerTest, WithAPadTheJoystickLayerAnswersAndTheFlipSwapsConfirmAndBack) {
    // The style stores the addresses of these two sprites, so the icon checks below compare which
    // sprite is returned, not merely its name.
    engine::render::Sprite interactIcon, useIcon;
    interactIcon.name = "icon_a";
    useIcon.name = "icon_b";
    Boot([&](DeviceManager& m) {
        GamepadStyle s;
        s.Name = "Xbox";
        s.InteractIcon = &interactIcon;
        s.UseIcon = &useIcon;
        m.styles = {s};
    });
    std::vector<bool> flags;
    // Subscribed before the pad is connected, so the list catches the first event (true) and later
    // the one for the removal (false).
    dm2->AddJoystickEvt.Add([&](bool f) { flags.push_back(f); });
    ConnectPad();
    EXPECT_TRUE(dm->IsHaveJoystick());
    EXPECT_EQ(flags, std::vector<bool>{true});

    // The pad answers even with the touch controls hidden (count -1).
    Step("pad 0 axis leftx 1");
    EXPECT_EQ(dm->Move(), (Vec2{1, 0}));
    Step("pad 0 axis rightx -1");
    EXPECT_EQ(dm->Aim(), (Vec2{-1, 0}));
    // The confirm/back flip is still off here, so pad button a means Interact and b means Use. The
    // prompts further down are crossed the other way in this state.
    Step("pad 0 button down a");
    EXPECT_TRUE(dm->GetInteractAction());
    EXPECT_FALSE(dm->GetUseAction());
    EXPECT_TRUE(dm->BackButtonDown());  // "Interaction" also backs out
    EXPECT_TRUE(dm->UsingController());
    Step({"pad 0 button up a", "pad 0 button down b"});
    EXPECT_TRUE(dm->GetUseAction());
    EXPECT_FALSE(dm->GetInteractAction());
    // Keys do not answer gameplay questions while a pad is connected.
    Step({"pad 0 button up b", "key down Z"});
    EXPECT_FALSE(dm->GetInteractAction());
    // Prompts: with the flip off the Interact prompt names the Use binding.
    EXPECT_EQ(dm->GetInput(DeviceInput::Interact), "X");
    // Prompt texts come from the key bindings even while a pad is connected. Interact is bound to
    // Z and Use to X, so the crossed prompts read "X" for Interact and "Z" for Use, and the icons
    // cross in the same way. Swap and the two quick swaps are not affected.
    EXPECT_EQ(dm->GetInput(DeviceInput::Use), "Z");
    EXPECT_EQ(dm->GetInputIcon(DeviceInput::Interact), &useIcon);
    EXPECT_EQ(dm->GetInputIcon(DeviceInput::Use), &interactIcon);
    EXPECT_EQ(dm->GetInput(DeviceInput::Swap), "C");
    EXPECT_EQ(dm->GetInput(DeviceInput::LeftSwap), "A");
    EXPECT_EQ(dm->GetInput(DeviceInput::RightSwap), "S");

    // With the flip on, the pad buttons trade places: a now answers Use and b answers Interact.
    // The prompts uncross at the same time, so Interact shows its own key Z and its own icon.
    options->SetConfirmBackFlipped(1);
    Step("pad 0 button down a");
    EXPECT_TRUE(dm->GetUseAction());
    EXPECT_FALSE(dm->GetInteractAction());
    Step({"pad 0 button up a", "pad 0 button down b"});
    EXPECT_TRUE(dm->GetInteractAction());
    EXPECT_EQ(dm->GetInput(DeviceInput::Interact), "Z");
    EXPECT_EQ(dm->GetInputIcon(DeviceInput::Interact), &interactIcon);
    // The menus trade their confirm and back buttons too.
    const auto& ui = devices.input.UiConfig();
    EXPECT_EQ(ui.submitButtons, std::vector<engine::input::PadButton>{engine::input::PadButton::B});
    EXPECT_EQ(ui.cancelButtons, std::vector<engine::input::PadButton>{engine::input::PadButton::A});

    // The left stick was pushed to 1 early in the test and not returned to rest. Removing the pad
    // must clear that, or Move would stay at (1, 0) with no device behind it.
    Step("pad 0 removed");
    EXPECT_FALSE(dm->IsHaveJoystick());
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(dm->Move(), (Vec2{0, 0}));
}

// With the time scale at 0 the game clock does not advance, so a press recognised just by
// comparing its time with the current time would look new on every frame. The test presses a key,
// then a pad button, and expects each press to end after one frame.
TEST_F(DeviceManagerTest, PressedThisFrameHoldsForOneFrameAtTimeScaleZero) {
    Boot();
    dm->SetViewTouchStick(true);
    rt->SetTimeScale(0);
    Step("key down Z");
    EXPECT_TRUE(dm->GetInteractAction());
    Frame();
    EXPECT_FALSE(dm->GetInteractAction());
    ConnectPad();
    Step("pad 0 button down x");
    EXPECT_TRUE(dm->GetSwapAction());
    EXPECT_TRUE(dm2->SwapButton().Value());
    // The clock is narrowed to float before the comparison because equality with LastPressTime is
    // exact; an unrounded double could differ in its last digits.
    const float now = static_cast<float>(engine::Time::time());
    EXPECT_EQ(dm2->SwapButton().LastPressTime(), now);
    Frame();
    EXPECT_EQ(static_cast<float>(engine::Time::time()), now);  // game time stands still
    EXPECT_FALSE(dm->GetSwapAction());
    // Value reports that the button is down, not that it was just pressed, so it stays true while
    // x is held even though GetSwapAction has gone back to false.
    EXPECT_TRUE(dm2->SwapButton().Value());
}

TEST_F(DeviceManagerTest, RebindingTakesKeysOnlyAndIsSavedAndReset) {
    Boot();
    ConnectPad();
    GorbelActions& a = Actions();
    // From here the action waits for a key. Button y leaves it waiting, and Q then ends the wait
    // and takes the place of Z.
    a.Interact.ListenForBinding();
    Step("pad 0 button down y");  // pads are ignored while listening
    EXPECT_TRUE(a.Interact.IsListeningForBinding());
    Step({"pad 0 button up y", "key down Q"});
    EXPECT_FALSE(a.Interact.IsListeningForBinding());
    EXPECT_EQ(DeviceManager::GetBindingAsString(a.Interact), "Q");
    // The Use prompt shows Interact's new key because the confirm/back flip is off, which crosses
    // these two prompts.
    EXPECT_EQ(dm->GetInput(DeviceInput::Use), "Q");
    dm->SaveBindings();
    // Rebinding replaces the key alone: the stored line has Q where Z was and still lists pad:a.
    EXPECT_NE(Prefs::GetString(DeviceManager::kBindingsKey).find("Interact = key:Q pad:a\n"), std::string::npos);
    // Q is still down from the rebinding, so it has to go up before the later press can count. In
    // the same step the old key Z must no longer trigger Interact.
    Step({"key up Q", "key down Z"});
    EXPECT_FALSE(a.Interact.WasPressed());
    Step({"key up Z", "key down Q"});
    EXPECT_TRUE(a.Interact.WasPressed());

    // An action with no key names nothing.
    EXPECT_EQ(DeviceManager::GetBindingAsString(a.AimLeft), "");

    // Resetting also writes to the store. Without that, the saved Q would come back at the next
    // start.
    dm->ResetBindings();
    EXPECT_EQ(DeviceManager::GetBindingAsString(a.Interact), "Z");
    EXPECT_EQ(Prefs::GetString(DeviceManager::kBindingsKey), kDefaultBindingsText);
}

// Starts the managers once per case with a prepared store. A text that is accepted changes what it
// lists and leaves other actions at their defaults; a text that is rejected is dropped as a whole,
// logged and overwritten with the defaults.
TEST_F(DeviceManagerTest, StoredBindingsLoadAtStartAndDamagedOnesFallBackToTheDefaults) {
    struct Case {
        const char* name;
        std::string stored;
        std::string interactKey;  // after start
        bool damaged;
    };
    // An unknown action such as Jump costs only its own line, so Interact still becomes W. A bad
    // binding is stricter: "key:Nope" on Use also undoes the valid Q for Interact on the line
    // before it, and the result is Z.
    const std::vector<Case> cases = {
        {"valid", "# sprout bindings v1\nInteract = key:Q pad:a\n", "Q", false},
        {"unknown action is skipped", "# sprout bindings v1\nJump = key:J\nInteract = key:W\n", "W", false},
        {"not a bindings text", "{\"Interact\": \"Q\"}", "Z", true},
        {"empty", "", "Z", true},
        {"one bad binding rejects all", "# sprout bindings v1\nInteract = key:Q\nUse = key:Nope\n", "Z", true},
        {"listed twice", "# sprout bindings v1\nInteract = key:Q\nInteract = key:W\n", "Z", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback fills the store before the manager reads it; written after Boot, the text
        // would have no effect on this start.
        Boot([&](DeviceManager&) { Prefs::SetString(DeviceManager::kBindingsKey, c.stored); });
        EXPECT_EQ(DeviceManager::GetBindingAsString(Actions().Interact), c.interactKey);
        EXPECT_EQ(log->Contains("the default bindings are used"), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(Actions().SaveBindings(), kDefaultBindingsText);
            // The bad text is replaced, so the next start reads cleanly.
            EXPECT_EQ(Prefs::GetString(DeviceManager::kBindingsKey), kDefaultBindingsText);
        }
        // Holds in both outcomes. An accepted text here does not mention Use, which therefore
        // keeps its default, and a rejected text brings back the complete default set.
        EXPECT_EQ(DeviceManager::GetBindingAsString(Actions().Use), "X");
    }
}

TEST_F(DeviceManagerTest, GamepadStylesComeFromTheStoredIndexWithTheSwitchStyleAsFallback) {
    // The Switch style is kept outside the styles list, so it can be reached only as the fallback:
    // with two styles listed, indices 0 and 1 are theirs, while 2, 99 and -1 fall back.
    auto configure = [](DeviceManager& m) {
        GamepadStyle a, b, sw;
        a.Name = "Xbox";
        b.Name = "PlayStation";
        sw.Name = "Switch";
        m.styles = {a, b};
        m.switchStyle = sw;
    };
    struct Case {
        int stored;
        const char* style;
    };
    for (const Case& c : {Case{0, "Xbox"}, Case{1, "PlayStation"}, Case{2, "Switch"}, Case{99, "Switch"}, Case{-1, "Switch"}}) {
        SCOPED_TRACE(c.stored);
        Boot([&](DeviceManager& m) {
            configure(m);
            Prefs::SetInt(DeviceManager::kStyleKey, c.stored);
        });
        // The index is reported as stored, not clamped. With 99 in the store the getter still says
        // 99, although the style used is the fallback.
        EXPECT_EQ(dm->GetCurrentGamepadStyleIndex(), c.stored);
        EXPECT_EQ(dm->GetCurrentGamepadStyle().Name, c.style);
    }
    // The fallback style is not offered by name; the list holds just the two configured styles.
    EXPECT_EQ(dm->GetGamepadStyleNames(), (std::vector<std::string>{"Xbox", "PlayStation"}));
    int changes = 0;
    dm->OnChangedInputDevice.Add([&] { ++changes; });
    // The last case of the loop stored -1, which makes this the current index. Reordering the
    // cases above would break this check.
    dm->SetCurrentGamepadStyleIndex(-1);  // the same index: nothing happens
    EXPECT_EQ(changes, 0);
    dm->SetCurrentGamepadStyleIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Prefs::GetInt(DeviceManager::kStyleKey), 1);
    EXPECT_EQ(dm->GetCurrentGamepadStyle().Name, "PlayStation");
}

// The event marks a change in the kind of device, not each input. Controller, controller, keyboard
// therefore gives counts of 1, 1 and 2.
TEST_F(DeviceManagerTest, LastInputTypeChangesRaiseTheDeviceEvent) {
    Boot();
    int changes = 0;
    dm->OnChangedInputDevice.Add([&] { ++changes; });
    ConnectPad();
    Step("pad 0 button down a");
    EXPECT_EQ(dm->GetLastInputType(), InputKind::Controller);
    // Connecting the pad and pressing its first button raise one event between them.
    EXPECT_EQ(changes, 1);
    Step({"pad 0 button up a", "pad 0 button down b"});
    EXPECT_EQ(changes, 1);  // still the controller
    Step("key down Z");
    EXPECT_EQ(dm->GetLastInputType(), InputKind::KeyboardMouse);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(dm->UsingController());  // a pad is connected, but keys were used last
}

TEST_F(DeviceManagerTest, AMissingJoystickActionIsLoggedOnceAndNeverPressed) {
    // The second callback sets up DeviceManager2. It copies the default joystick actions except
    // Swap and Aim, so those two lookups fail when the manager starts.
    Boot({}, [](DeviceManager2& m) {
        for (const JoystickAction& a : DeviceManager2::DefaultJoystickActions())
            if (a.Name != "Swap" && a.Name != "Aim") m.actions.push_back(a);
    });
    EXPECT_EQ(log->Count("Don't find action:Swap"), 1u);
    EXPECT_EQ(log->Count("Don't find action:Aim"), 1u);
    // The total equals the two counts above, so no other action was reported missing.
    EXPECT_EQ(log->Count("Don't find action:"), 2u);
    ConnectPad();
    // Uses the controls that would normally drive the two missing actions. They must read as not
    // pressed and as (0, 0), and asking for them must not log again.
    Step({"pad 0 button down x", "pad 0 axis rightx 1"});
    EXPECT_FALSE(dm2->SwapButton().WasPressed());
    EXPECT_FALSE(dm->GetSwapAction());
    EXPECT_EQ(dm->Aim(), (Vec2{0, 0}));
    Frame(3);
    EXPECT_EQ(log->Count("Don't find action:"), 2u);
    // The remaining joystick actions keep working when others are missing.
    Step("pad 0 button down a");
    EXPECT_TRUE(dm->GetInteractAction());
}

TEST_F(DeviceManagerTest, ReadersRaiseTheirEvents) {
    Boot();
    std::vector<bool> button;
    std::vector<Vec2> changes, pressed;
    dm2->UseButton().OnChanged.Add([&](bool v) { button.push_back(v); });
    const StickInput& move = dm2->Move();
    move.OnChanged.Add([&](Vec2 v) { changes.push_back(v); });
    move.OnPressed.Add([&](Vec2 v) { pressed.push_back(v); });
    ConnectPad();
    Step("pad 0 button down b");
    Step("pad 0 button up b");
    EXPECT_EQ(button, (std::vector<bool>{true, false}));
    // Four stick values lead to four OnChanged events but two OnPressed ones. Going from rest to 1
    // raises both, easing to 0.8 is only a change, 0 is the release, and -1 leaves rest again and
    // raises both. That makes changes[2] the release and pressed[1] the push to the left.
    Step("pad 0 axis leftx 1");
    Step("pad 0 axis leftx 0.8");
    Step("pad 0 axis leftx 0");
    Step("pad 0 axis leftx -1");
    // ASSERT rather than EXPECT, because the next line reads pressed[1] and would run past the end
    // of a shorter list.
    ASSERT_EQ(pressed.size(), 2u);  // once per leaving rest
    EXPECT_EQ(pressed[1].x < 0, true);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[2], (Vec2{0, 0}));  // the release
}

// The controls show when the count is 0 or more and no pad is connected. The count runs -1, 0, 1,
// 0 here, then drops to -1 for the debug panel and returns to 0. Calls with true and false must
// pair up, or the controls end up in the wrong state.
TEST_F(DeviceManagerTest, TouchControlsShowOnlyWithABalancedCountAndNoPad) {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> kids;
    Boot([&](DeviceManager& m) {
        root = engine::GameObject::Create("TouchControls");
        kids = {engine::GameObject::Create("Stick", root), engine::GameObject::Create("Buttons", root)};
        m.touchObjects = {root};
    });
    // Asks both the child objects and the manager's own answer, so the two cannot drift apart
    // unnoticed. The hidden check wants every child off; one left on fails it.
    auto shown = [&] {
        return std::all_of(kids.begin(), kids.end(), [](auto* k) { return k->activeSelf(); }) &&
               dm->GetViewTouchStick();
    };
    auto hidden = [&] {
        return std::none_of(kids.begin(), kids.end(), [](auto* k) { return k->activeSelf(); }) &&
               !dm->GetViewTouchStick();
    };
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(root->activeSelf());  // only the children switch
    dm->SetViewTouchStick(true);   // gameplay interface: 0
    EXPECT_TRUE(shown());
    dm->SetViewTouchStick(true);   // a second scene object: 1
    dm->SetViewTouchStick(false);  // a popup: 0, still shown
    EXPECT_TRUE(shown());
    EXPECT_TRUE(log->Contains("Set View Touch stick count:1"));
    ConnectPad();
    EXPECT_TRUE(hidden());
    // The pad hid the controls without needing another SetViewTouchStick call, so removing it is
    // enough to bring them back.
    Step("pad 0 removed");
    EXPECT_TRUE(shown());
    // Opening the debug panel lowers the count by one, from 0 to -1, and closing it raises it
    // again, the same steps a popup takes.
    DeviceManager::DebugPanelVisibility().Invoke(true);
    EXPECT_TRUE(hidden());
    EXPECT_EQ(dm->touchStickCountEnable, -1);
    DeviceManager::DebugPanelVisibility().Invoke(false);
    EXPECT_TRUE(shown());
}

TEST_F(DeviceManagerTest, TapsAndTheInputLibrarySwitch) {
    engine::GameObject* library = nullptr;
    Boot([&](DeviceManager& m) {
        library = engine::GameObject::Create("InControl");
        m.inputLibraryObject = library;
    });
    Step("touch 1 down 0.5 0.5");
    EXPECT_TRUE(dm->IsTap(1));
    EXPECT_FALSE(dm->IsTap(2));
    // The first finger stays down while the second arrives. IsTap(2) is true in this frame and
    // false in the next, though both fingers are still on the screen.
    Step("touch 2 down 0.2 0.5");
    EXPECT_TRUE(dm->IsTap(2));
    Frame();
    EXPECT_FALSE(dm->IsTap(2));  // no touch began this frame

    // Opens the gate for keyboard gameplay input first. Otherwise the missing Interact below would
    // prove nothing about the library switch, since hidden touch controls block it as well.
    dm->SetViewTouchStick(true);
    dm->SetInputLibraryActive(false);
    EXPECT_FALSE(library->activeSelf());
    Step("key down Z");
    EXPECT_FALSE(dm->GetInteractAction());
    dm->SetInputLibraryActive(true);
    // Z went down while the library was off and is still held, so a release is needed before it
    // can count as a new press.
    Step({"key up Z"});
    Step({"key down Z"});
    EXPECT_TRUE(dm->GetInteractAction());
    EXPECT_FALSE(DeviceManager::GetPlayingOnConsole());
    dm->Vibration(3, 0.1f);  // harmless
}

TEST_F(DeviceManagerTest, TouchButtonPicturesChangeAndTheInteractOneShakesBackUpright) {
    engine::ui::Image *attack = nullptr, *interact = nullptr;
    Boot([&](DeviceManager& m) {
        attack = engine::GameObject::Create("Attack")->AddComponent<engine::ui::Image>();
        interact = engine::GameObject::Create("Interact")->AddComponent<engine::ui::Image>();
        m.touchButtonControlAttack = attack;
        m.touchButtonControlInteract = interact;
    });
    engine::render::Sprite sword, talk;
    sword.name = "items/sword";
    talk.name = "ui/talk";
    dm->SetImageTouchButtonControlAttack(&sword);
    EXPECT_EQ(attack->sprite, "items/sword");
    rt->SetTimeScale(0);  // interface animation runs on real time
    dm->SetImageTouchButtonControlInteract(&talk);
    EXPECT_EQ(interact->sprite, "ui/talk");
    // Samples the angle in the middle of the shake. At sixty frames a second, 20 frames are about
    // 0.33 s, and the 60 that follow bring the total to about 1.33 s, past the 1.2 s the whole
    // movement takes.
    Frame(20);
    const float during = interact->gameObject()->transform().LocalEulerAngles().z;
    Frame(60);  // 1 s shake, then 0.2 s back to upright
    // Shows that the picture did turn; without it, an animation that never started would also pass
    // the upright check.
    EXPECT_NE(during, 0.0f);
    EXPECT_NEAR(interact->gameObject()->transform().LocalEulerAngles().z, 0.0f, 1e-3f);
    dm->SetImageTouchButtonControlInteract(nullptr);  // no picture: nothing drawn, no crash
    EXPECT_EQ(interact->sprite, "");
}

TEST_F(DeviceManagerTest, TheBKeyLogsTheSelectedElement) {
    Boot();
    // Nothing has been selected in this test, so the log line carries NULL in place of a name.
    Step("key down B");
    EXPECT_TRUE(log->Contains("ActiveButton:NULL"));
}

// Adds a second pair of managers while the first pair is running. The instances, the action set
// and the touch count must all stay those of the first pair.
TEST_F(DeviceManagerTest, ASecondManagersSceneLeavesTheFirstManagersInCharge) {
    Boot();
    GorbelActions* actions = DeviceManager::GetGorbelActions();
    auto* extra = engine::GameObject::Create("DeviceManager (copy)")->AddComponent<DeviceManager>();
    auto* extra2 = engine::GameObject::Create("DeviceManager2 (copy)")->AddComponent<DeviceManager2>();
    // Gives the copies frames to run in, so whatever they do on starting has happened before the
    // checks.
    Frame(2);
    EXPECT_EQ(DeviceManager::Instance(), dm);
    EXPECT_EQ(DeviceManager2::Instance(), dm2);
    EXPECT_EQ(DeviceManager::GetGorbelActions(), actions);
    EXPECT_EQ(dm->touchStickCountEnable, -1);
    (void)extra;
    (void)extra2;
}

// A bare runtime with no devices at all (a tool, or a test of another part).
TEST(DeviceManagerAlone, WithoutAnInputSystemEveryQuestionAnswersNo) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    {
        // The runtime lives in its own block, so it is gone before the stored preferences are
        // cleared and stderr is switched back on.
        engine::Runtime rt;
        rt.SetActiveScene(rt.CreateScene("Managers"));
        engine::GameObject::Create("DeviceManager2")->AddComponent<DeviceManager2>();
        auto* dm = engine::GameObject::Create("DeviceManager")->AddComponent<DeviceManager>();
        rt.Frames(2);
        EXPECT_EQ(DeviceManager::GetGorbelActions(), nullptr);
        // Puts the touch count at 0, so the answers below come from the missing input system and
        // not from hidden touch controls.
        dm->SetViewTouchStick(true);
        EXPECT_FALSE(dm->GetInteractAction());
        EXPECT_FALSE(dm->AnyButtonDown());
        EXPECT_FALSE(dm->BackButtonDown());
        EXPECT_EQ(dm->Move(), (Vec2{0, 0}));
        EXPECT_EQ(dm->GetInput(DeviceInput::Interact), "");
        EXPECT_FALSE(dm->IsHaveJoystick());
        // With no action set there is nothing to write. Both calls must return quietly and leave
        // the store without a bindings key.
        dm->SaveBindings();
        dm->ResetBindings();
        EXPECT_FALSE(Prefs::HasKey(DeviceManager::kBindingsKey));
    }
    EXPECT_TRUE(log.Contains("no input system runs"));
    // Preferences are reached through static calls and outlive the runtime, so they are cleared
    // for the tests that follow.
    Prefs::DeleteAll();
    engine::log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace input::devices::test
