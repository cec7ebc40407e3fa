/*
 * Exercises action sets from binding to reading: pressed, held and released states, held repeat,
 * listening for a new key, saving and loading bindings, and tracking of the last kind of input. A
 * shared fixture owns one input system and one set with default bindings on keys and a pad. Tests
 * load a script, step frames through the fixture and read the actions after each step. The later
 * tests cover rejected binding texts, a disabled set, and a set and an input system destroyed in
 * either order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/input/action_set.h"
#include "input_test_support.h"

namespace engine::input {
namespace {

using testing::kDt;

// A small action set shaped like a game's: four moves with a composite,
// buttons on keys and pad.
struct Fixture {
    // Members are initialised in the order they are declared, so the input must come before the
    // set built on it, and the set before the references to its actions.
    InputSystem in;
    ActionSet set{in};
    Action& left = set.CreateAction("Move Left");
    Action& right = set.CreateAction("Move Right");
    Action& up = set.CreateAction("Move Up");
    Action& down = set.CreateAction("Move Down");
    // The arguments go negative before positive on each axis: left, right, then down, up. Swapping
    // a pair would flip that axis.
    TwoAxisAction& move = set.CreateTwoAxisAction(left, right, down, up);
    Action& interact = set.CreateAction("Interact");
    Action& cancel = set.CreateAction("Cancel");

    Fixture() {
        // The order of the bindings matters to the tests below: keys come first, and the saved
        // text for Move Left lists key, stick and pad button in this same order.
        left.AddDefaultBinding(Binding::FromKey(Key::LeftArrow));
        right.AddDefaultBinding(Binding::FromKey(Key::RightArrow));
        up.AddDefaultBinding(Binding::FromKey(Key::UpArrow));
        down.AddDefaultBinding(Binding::FromKey(Key::DownArrow));
        left.AddDefaultBinding(Binding::FromStick(PadStick::Left, StickDirection::Left));
        right.AddDefaultBinding(Binding::FromStick(PadStick::Left, StickDirection::Right));
        up.AddDefaultBinding(Binding::FromStick(PadStick::Left, StickDirection::Up));
        down.AddDefaultBinding(Binding::FromStick(PadStick::Left, StickDirection::Down));
        left.AddDefaultBinding(Binding::FromPadButton(PadButton::DpadLeft));
        interact.AddDefaultBinding(Binding::FromKey(Key::Z));
        interact.AddDefaultBinding(Binding::FromPadButton(PadButton::A));
        cancel.AddDefaultBinding(Binding::FromKey(Key::Escape));
    }
    // Stepping the input is enough to bring the set up to date, so the tests make no separate
    // update call on it.
    void Frame(std::uint64_t f, float dt = kDt) { in.BeginFrame(f, dt); }
};

TEST(ActionSet, KeysPadButtonsAndAxisDirections) {
    Fixture fx;
    testing::Play(fx.in,
                  "1 key down Z\n3 key up Z\n"
                  "4 pad 0 added\n5 pad 0 button down a\n6 pad 0 button up a\n"
                  "7 pad 0 axis leftx -0.1\n"   // inside the dead zone
                  "8 pad 0 axis leftx -0.6\n"   // past the dead zone, (0.6-0.2)/0.8 = 0.5: held
                  "9 pad 0 axis leftx -1\n10 pad 0 axis leftx 0\n11 pad 0 button down dpleft\n");
    struct Expect {
        std::uint64_t frame;
        bool pressed, held, released;
        const Action* action;
        float value;
    };
    // Rows must be sorted by frame, because the loop below only moves forward. The released column
    // is true just on the frame where the action lets go, and pressed just where it starts.
    const Expect rows[] = {
        {1, true, true, false, &fx.interact, 1},   {2, false, true, false, &fx.interact, 1},
        {3, false, false, true, &fx.interact, 0},  {5, true, true, false, &fx.interact, 1},
        {6, false, false, true, &fx.interact, 0},  {7, false, false, false, &fx.left, 0},
        {8, true, true, false, &fx.left, 0.5f},    {9, false, true, false, &fx.left, 1},
        {10, false, false, true, &fx.left, 0},     {11, true, true, false, &fx.left, 1},
    };
    std::uint64_t f = 1;
    for (const Expect& r : rows) {
        // The frame counter carries on from the previous row, so frames without a row, such as 4,
        // are still run.
        for (; f <= r.frame; ++f) fx.Frame(f);
        EXPECT_EQ(r.action->WasPressed(), r.pressed) << "frame " << r.frame;
        EXPECT_EQ(r.action->IsPressed(), r.held) << "frame " << r.frame;
        EXPECT_EQ(r.action->WasReleased(), r.released) << "frame " << r.frame;
        EXPECT_NEAR(r.action->Value(), r.value, 1e-5) << "frame " << r.frame;
    }
    EXPECT_EQ(fx.set.ActivePadSlot(), 0);
}

TEST(ActionSet, TwoAxisCompositeIsClampedToLengthOne) {
    Fixture fx;
    testing::Play(fx.in, "1 key down RightArrow\n1 key down UpArrow\n"
                         "2 key up RightArrow\n2 key up UpArrow\n2 pad 0 added\n2 pad 0 axis leftx 0.6\n");
    fx.Frame(1);
    // Right and up together give (1, 1) with length 1.414. Clamping scales both parts to 0.7071,
    // the square root of 0.5.
    EXPECT_NEAR(fx.move.Value().Length(), 1.0f, 1e-5);
    EXPECT_NEAR(fx.move.X(), std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(fx.move.Y(), std::sqrt(0.5f), 1e-5);
    fx.Frame(2);
    // A stick at 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 after the dead zone. That is shorter than
    // one, so the clamp leaves it alone.
    EXPECT_NEAR(fx.move.X(), 0.5f, 1e-5);
    EXPECT_EQ(fx.move.Y(), 0.0f);
}

TEST(ActionSet, PressedOnceForTwoReadersAndATapBetweenFrames) {
    Fixture fx;
    testing::Play(fx.in, "2 key down Z\n2 key up Z\n");
    int pressed = 0;
    for (std::uint64_t f = 1; f <= 6; ++f) {
        // Frames after the tap pass no time at all. The pressed flag has to end with the frame and
        // not with elapsed time, or the count would go above 1.
        fx.Frame(f, f > 2 ? 0.0f : kDt);
        bool a = fx.interact.WasPressed();
        // The second reader looks the action up by name. Reading the flag first through the
        // reference must not use it up.
        bool b = fx.set.Find("Interact")->WasPressed();
        EXPECT_EQ(a, b);
        pressed += a;
    }
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(fx.interact.IsPressed());
}

TEST(ActionSet, HeldRepeatAfterTheDelayThenAtTheInterval) {
    Fixture fx;
    testing::Play(fx.in, "1 key down Z\n100 key up Z\n");
    std::vector<std::uint64_t> repeats;
    for (std::uint64_t f = 1; f <= 105; ++f) {
        fx.Frame(f);
        if (fx.interact.WasRepeated()) repeats.push_back(f);
        if (f == 1) {
            EXPECT_FALSE(fx.interact.WasRepeated()) << "the press itself is not a repeat";
        }
    }
    // Pressed on frame 1; 0.5 s later (30 frames) the first repeat, then every 6 frames.
    std::vector<std::uint64_t> want;
    // The last repeat expected is on frame 97. The next would fall on 103, after the key goes up
    // on frame 100.
    for (std::uint64_t f = 31; f < 100; f += 6) want.push_back(f);
    EXPECT_EQ(repeats, want);
}

TEST(ActionSet, HeldRepeatRunsOnTheFrameTimeGivenEvenIfTheGameIsPaused) {
    Fixture fx;
    // The first number is the delay before the first repeat, the second the interval between later
    // ones.
    fx.set.repeat = {0.3f, 0.2f};
    testing::Play(fx.in, "0 key down Z\n");
    int repeats = 0;
    for (std::uint64_t f = 0; f <= 10; ++f) {  // 0.1 s of real time per frame
        fx.Frame(f, 0.1f);
        repeats += fx.interact.WasRepeated();
    }
    // The press is on frame 0, so the repeats land on frames 3, 5, 7 and 9. The next would be due
    // at 1.1 s, after the loop has ended.
    EXPECT_EQ(repeats, 4);  // at 0.3, 0.5, 0.7, 0.9 s
}

TEST(ActionSet, ListenReplacesTheFirstKeyBindingWithKeysOnly) {
    Fixture fx;
    Action& pad = fx.set.CreateAction("Pad Only");
    pad.AddDefaultBinding(Binding::FromPadButton(PadButton::X));
    testing::Play(fx.in,
                  "1 pad 0 added\n"
                  "2 pad 0 button down b\n2 mouse down left\n"  // ignored while listening
                  "3 key down X\n"
                  "5 key down Y\n");
    fx.Frame(0);
    // Listening starts between frames and lasts until a key arrives, so the pad and mouse buttons
    // of frame 2 leave it running.
    fx.interact.ListenForBinding();
    EXPECT_TRUE(fx.interact.IsListeningForBinding());
    EXPECT_EQ(fx.set.LastListenResult(), ListenResult::Listening);
    fx.Frame(1);
    fx.Frame(2);
    EXPECT_TRUE(fx.set.IsListening());
    fx.Frame(3);
    EXPECT_FALSE(fx.set.IsListening());
    EXPECT_EQ(fx.set.LastListenResult(), ListenResult::Bound);
    EXPECT_FALSE(fx.interact.WasPressed()) << "the key taken for the binding presses nothing";
    // The new key is physically down, so the action counts as held on the frame of the binding
    // even though no press is reported.
    EXPECT_TRUE(fx.interact.IsPressed());
    // X takes the place of Z at index 0 and the pad binding stays behind it, so the count is still
    // two.
    ASSERT_EQ(fx.interact.Bindings().size(), 2u);
    EXPECT_EQ(fx.interact.Bindings()[0], Binding::FromKey(Key::X));
    EXPECT_EQ(fx.interact.Bindings()[1], Binding::FromPadButton(PadButton::A));
    EXPECT_EQ(fx.interact.FirstKey(), Key::X);
    // X is still held here. The press held back on frame 3 must not turn up one frame late.
    fx.Frame(4);
    EXPECT_FALSE(fx.interact.WasPressed());

    // An action without a key binding gets the key as its first binding.
    pad.ListenForBinding();
    fx.Frame(5);
    EXPECT_EQ(pad.Bindings(), (std::vector<Binding>{Binding::FromKey(Key::Y), Binding::FromPadButton(PadButton::X)}));
}

TEST(ActionSet, ListenIsCancelledByEscapeOrStopped) {
    Fixture fx;
    // Escape is also the default key of Cancel, so this one key press could reach both the
    // listener and the action.
    testing::Play(fx.in, "1 key down Escape\n");
    fx.interact.ListenForBinding();
    fx.Frame(1);
    EXPECT_FALSE(fx.set.IsListening());
    EXPECT_EQ(fx.set.LastListenResult(), ListenResult::Cancelled);
    EXPECT_EQ(fx.interact.Bindings(), fx.interact.DefaultBindings());
    EXPECT_FALSE(fx.cancel.WasPressed()) << "the cancel key does not also press Cancel";
    EXPECT_FALSE(fx.in.Ui().cancel) << "nor the interface's cancel";

    fx.left.ListenForBinding();
    // Stopping takes effect at once, without a frame in between, and reports a result different
    // from a cancel by key.
    fx.left.StopListeningForBinding();
    EXPECT_EQ(fx.set.LastListenResult(), ListenResult::Stopped);
    EXPECT_FALSE(fx.left.IsListeningForBinding());
}

TEST(ActionSet, SaveLoadAndReset) {
    Fixture fx;
    fx.interact.SetBindings({Binding::FromKey(Key::Space), Binding::FromMouse(MouseButton::Right),
                             Binding::FromPadAxis(PadAxis::RightTrigger, 1)});
    // An action with no bindings must still get a line in the text. Loading leaves unnamed actions
    // as they are, so without that line the cleared action would keep its defaults.
    fx.up.ClearBindings();
    std::string saved = fx.set.SaveBindings();
    // A line is the action name, an equals sign and the bindings parted by spaces. An axis carries
    // a sign for its direction.
    EXPECT_NE(saved.find("Interact = key:Space mouse:right axis:+righttrigger\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Move Up =\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Move Left = key:LeftArrow axis:-leftx pad:dpleft\n"), std::string::npos) << saved;

    // Going back to the defaults first makes sure the bindings checked after loading come from the
    // text.
    fx.set.ResetBindings();
    for (const auto& a : fx.set.Actions()) EXPECT_EQ(a->Bindings(), a->DefaultBindings()) << a->Name();

    BindingsLoadResult r = fx.set.LoadBindings(saved);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(fx.interact.Bindings().size(), 3u);
    EXPECT_TRUE(fx.up.Bindings().empty());
    EXPECT_EQ(fx.set.SaveBindings(), saved);

    // Actions the text does not name keep theirs; names the set lacks are only warned about.
    fx.set.ResetBindings();
    r = fx.set.LoadBindings("# sprout bindings v1\nInteract = key:C\nOld Action = key:Q\n");
    ASSERT_TRUE(r);
    // Old Action gives the one warning, and the load still succeeds and applies the line for
    // Interact.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(fx.interact.Bindings(), (std::vector<Binding>{Binding::FromKey(Key::C)}));
    EXPECT_EQ(fx.left.Bindings(), fx.left.DefaultBindings());
}

TEST(ActionSet, MalformedSavedBindingsFailAndChangeNothing) {
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    const Case cases[] = {
        {"", 0, "empty"},
        {"Interact = key:Z\n", 1, "not a saved bindings text"},
        {"# sprout bindings v1\nInteract key:Z\n", 2, "expected 'Action Name = bindings...'"},
        {"# sprout bindings v1\n = key:Z\n", 2, "missing action name"},
        {"# sprout bindings v1\nMove Left = key:LeftArrow\nInteract = key:Zed\n", 3, "bad binding 'key:Zed'"},
        {"# sprout bindings v1\nInteract = axis:leftx\n", 2, "bad binding"},
        {"# sprout bindings v1\nInteract = pad:triangle\n", 2, "bad binding"},
        {"# sprout bindings v1\nInteract = key:Z\nInteract = key:X\n", 3, "listed twice"},
    };
    for (const Case& c : cases) {
        Fixture fx;
        // B is neither the default nor in any of the texts, so both a partial load and a fall back
        // to defaults would be noticed.
        fx.interact.SetBindings({Binding::FromKey(Key::B)});
        std::string before = fx.set.SaveBindings();
        // The capture has to exist before the load, since the message is logged during that call.
        LogCapture log;
        BindingsLoadResult r = fx.set.LoadBindings(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(fx.set.SaveBindings(), before) << "nothing applied: " << c.text;
        EXPECT_TRUE(log.Contains("saved bindings rejected"));
    }
}

TEST(ActionSet, LastInputTypeChangeEvent) {
    Fixture fx;
    std::vector<InputKind> changes;
    fx.set.OnLastInputTypeChanged.Add([&](InputKind k) { changes.push_back(k); });
    testing::Play(fx.in,
                  "1 key down Z\n2 key up Z\n3 key down Z\n"      // keyboard twice: one event
                  "4 pad 0 added\n5 pad 0 axis lefty -1\n"        // stick up drives Move Up
                  "7 key down F5\n");                             // a key bound to nothing changes nothing
    for (std::uint64_t f = 1; f <= 6; ++f) fx.Frame(f);
    // The value 0 from touch does not silence the stick, which still holds Move Up at 1. With down
    // at 1 from touch, the vertical value is 1 - 1 = 0.
    fx.up.SetExternalValue(0, InputKind::Touch);
    fx.down.SetExternalValue(1, InputKind::Touch);  // the on-screen stick pulled down
    fx.Frame(7);
    // Keyboard comes from frame 1, controller from frame 5 and touch from frame 7. F5 goes down on
    // frame 7 too but adds no entry.
    EXPECT_EQ(changes, (std::vector<InputKind>{InputKind::KeyboardMouse, InputKind::Controller, InputKind::Touch}));
    EXPECT_EQ(fx.set.LastInputType(), InputKind::Touch);
    EXPECT_EQ(fx.down.LastSource(), InputKind::Touch);
    EXPECT_NEAR(fx.move.Y(), 0.0f, 1e-5) << "stick up and touch down cancel out";
}

TEST(ActionSet, DisabledSetReadsNothingAndVibrationIsANoOpWithoutADevice) {
    Fixture fx;
    testing::Play(fx.in, "1 key down Z\n");
    fx.set.SetEnabled(false);
    fx.Frame(1);
    EXPECT_FALSE(fx.interact.IsPressed());
    EXPECT_FALSE(fx.interact.WasPressed());
    EXPECT_FALSE(fx.set.Vibrate(1.0f, 0.1f));
    // The key went down on frame 1 and sends no new event. The press on frame 2 comes from the set
    // finding the key held when it starts reading again.
    fx.set.SetEnabled(true);
    fx.Frame(2);
    EXPECT_TRUE(fx.interact.WasPressed()) << "a key held while disabled presses once enabled";
}

TEST(ActionSet, OutlivingOrOutlivedByTheInputIsSafe) {
    auto in = std::make_unique<InputSystem>();
    {
        ActionSet early(*in);
        early.CreateAction("A");
    }
    // The first set is gone by now, so this frame must run without reaching for it.
    in->BeginFrame(0, kDt);
    auto set = std::make_unique<ActionSet>(*in);
    // Here the input goes first. The set has to drop its pointer, after which it reports no input
    // and vibration returns false.
    in.reset();
    EXPECT_EQ(set->Input(), nullptr);
    EXPECT_FALSE(set->Vibrate(1, 1));
}

}  // namespace
}  // namespace engine::input
