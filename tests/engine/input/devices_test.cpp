/*
 * Drives the input system below the action layer, with scripted events, queued raw events and
 * hand-built SDL events. Events wait in a queue and take effect in the next frame step, after
 * which keys, mouse, pads and touches are read as the state of that frame. Down and up flags last
 * a single frame, while held states stay until an event changes them. Further tests cover device
 * changes, the last device used, cursor settings, listeners that alter the system while it runs,
 * and a replay that cannot be read.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "input_test_support.h"
#include "expect_logged_errors.h"

namespace engine::input {
namespace {

using testing::Play;
using testing::RunFrames;

TEST(ScriptedDevice, KeyboardFrameByFrame) {
    InputSystem in;
    Play(in, "10 key down Z\n12 key up Z\n");
    // Both frame numbers are included, so this stops just before the key press on frame 10.
    RunFrames(in, 0, 9);
    EXPECT_FALSE(in.GetKey(Key::Z));
    in.BeginFrame(10, testing::kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::Z));
    EXPECT_TRUE(in.GetKey(Key::Z));
    EXPECT_TRUE(in.GetKeyboard().AnyKeyDown());
    in.BeginFrame(11, testing::kDt);
    EXPECT_FALSE(in.GetKeyDown(Key::Z));
    EXPECT_TRUE(in.GetKey(Key::Z));
    in.BeginFrame(12, testing::kDt);
    EXPECT_TRUE(in.GetKeyUp(Key::Z));
    EXPECT_FALSE(in.GetKey(Key::Z));
    in.BeginFrame(13, testing::kDt);
    EXPECT_FALSE(in.GetKeyUp(Key::Z));
    // The script counts as finished once its last event, on frame 12, has been played.
    EXPECT_TRUE(in.Script().Finished());
}

// Pressed-this-frame holds for exactly one rendered frame for every reader,
// also when frames pass without any event, and a press and release between
// two frames is still seen.
TEST(ScriptedDevice, PressedThisFrameIsExactlyOneFrameForEveryReader) {
    InputSystem in;
    // Space is held from frame 3, so the events of frame 20 let go, press again and let go. That
    // is a second real press even though the key is up both at the start of the burst and at the
    // end of the frame.
    Play(in, "3 key down Space\n3 mouse down left\n3 pad 0 added\n3 pad 0 button down start\n"
             "20 key up Space\n20 key down Space\n20 key up Space\n");
    int pressedFramesA = 0, pressedFramesB = 0, mouseFrames = 0, padFrames = 0;
    for (std::uint64_t f = 0; f < 30; ++f) {
        in.BeginFrame(f, f < 10 ? testing::kDt : 0.0f);  // a frame time of 0 (paused) changes nothing
        // Two readers in the same frame, each asking twice.
        bool a = in.GetKeyDown(Key::Space) && in.GetKeyDown(Key::Space);
        bool b = in.GetKeyboard().GetKeyDown(Key::Space);
        EXPECT_EQ(a, b) << f;
        pressedFramesA += a;
        pressedFramesB += b;
        mouseFrames += in.GetMouseButtonDown(MouseButton::Left);
        padFrames += in.GetPads().GetButtonDown(0, PadButton::Start);
    }
    EXPECT_EQ(pressedFramesA, 2);  // frame 3, and the tap on frame 20
    EXPECT_EQ(pressedFramesB, 2);
    EXPECT_EQ(mouseFrames, 1);
    EXPECT_EQ(padFrames, 1);
    EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(ScriptedDevice, TapBetweenTwoFramesShowsDownAndUp) {
    InputSystem in;
    // The down and up flags are kept apart from the held state, so both can be set in a frame that
    // ends with the key up.
    Play(in, "1 key down X\n1 key up X\n");
    in.BeginFrame(1, testing::kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::X));
    EXPECT_TRUE(in.GetKeyUp(Key::X));
    EXPECT_FALSE(in.GetKey(Key::X));
}

TEST(ScriptedDevice, PadsMouseAndTouch) {
    InputSystem in;
    Play(in,
         "1 pad 0 added gamepad Test Pad\n1 pad 0 button down a\n1 pad 0 axis leftx 0.75\n"
         "2 pad 0 removed\n"
         "1 mouse move 320 180\n"  // frames must not decrease: this line is skipped
         "3 mouse move 320 180\n3 mouse down right\n3 mouse wheel 0 1\n"
         "4 mouse move 330 190\n"
         "5 touch 1 down 0.5 0.5\n6 touch 2 down 0.2 0.8\n7 touch 1 move 0.6 0.5\n8 touch 1 up\n9 touch 2 up\n");
    in.BeginFrame(1, testing::kDt);
    // The reference is taken once and read again after later frames, so it shows the live pad
    // state and not a copy.
    const Gamepads& pads = in.GetPads();
    EXPECT_TRUE(pads.IsConnected(0));
    EXPECT_EQ(pads.Name(0), "Test Pad");
    EXPECT_TRUE(pads.GetButton(0, PadButton::A));
    EXPECT_FLOAT_EQ(pads.GetAxis(0, PadAxis::LeftX), 0.75f);
    EXPECT_FALSE(pads.IsConnected(1));
    in.BeginFrame(2, testing::kDt);
    // Removing the pad also clears it: the held button reports a release and the axis returns to
    // 0, though the script sends neither event.
    EXPECT_FALSE(pads.IsConnected(0));
    EXPECT_TRUE(pads.GetButtonUp(0, PadButton::A)) << "a held button is released with its pad";
    EXPECT_EQ(pads.GetAxis(0, PadAxis::LeftX), 0.0f);

    in.BeginFrame(3, testing::kDt);
    EXPECT_EQ(in.MousePosition(), (Vec2{320, 180}));
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(in.GetMouse().Wheel(), (Vec2{0, 1}));
    in.BeginFrame(4, testing::kDt);
    // The pointer went from (320, 180) to (330, 190). The wheel value belongs to a single frame
    // and is back to zero here.
    EXPECT_EQ(in.GetMouse().Delta(), (Vec2{10, 10}));
    EXPECT_EQ(in.GetMouse().Wheel(), (Vec2{}));
    EXPECT_TRUE(in.GetMouseButton(MouseButton::Right));

    in.BeginFrame(5, testing::kDt);
    const Touches& t = in.GetTouches();
    EXPECT_EQ(t.Count(), 1);
    // The number asks how many fingers are down as one lands. With only the first finger on the
    // screen, a one-finger tap is true and a two-finger tap is not.
    EXPECT_TRUE(in.IsTap(1));
    EXPECT_FALSE(in.IsTap(2));
    in.BeginFrame(6, testing::kDt);
    EXPECT_TRUE(in.IsTap(2)) << "the second finger lands while two are down";
    EXPECT_FALSE(t.Find(1)->began);
    EXPECT_TRUE(t.Find(2)->began);
    in.BeginFrame(7, testing::kDt);
    EXPECT_FALSE(t.AnyBeganThisFrame());
    EXPECT_EQ(t.Find(1)->position, (Vec2{0.6f, 0.5f}));
    // The start position keeps the place where the finger landed while the current position
    // follows the move.
    EXPECT_EQ(t.Find(1)->startPosition, (Vec2{0.5f, 0.5f}));
    in.BeginFrame(8, testing::kDt);
    // A lifted touch can still be found for one frame, marked as ended, so readers can see the
    // lift. The count leaves it out, and the 1 here is the second finger.
    ASSERT_TRUE(t.Find(1).has_value());
    EXPECT_TRUE(t.Find(1)->ended);
    EXPECT_FALSE(t.Find(1)->down);
    EXPECT_EQ(t.Count(), 1);
    in.BeginFrame(9, testing::kDt);
    EXPECT_FALSE(t.Find(1).has_value());
    EXPECT_EQ(t.Count(), 0);
}

TEST(ScriptedDevice, LateEventsApplyAtTheNextFrameAndScriptedComeBeforeReal) {
    InputSystem in;
    Play(in, "5 key down A\n");
    // The order shows in the result. If this release came first it would meet a key that is not
    // held, and the scripted press after it would leave A down with no up flag.
    in.QueueEvent(RawEvent::KeyUpEvent(Key::A));  // a real release queued before frame 9
    in.BeginFrame(9, testing::kDt);                // frames 5..8 never ran
    EXPECT_TRUE(in.GetKeyDown(Key::A));
    EXPECT_TRUE(in.GetKeyUp(Key::A));
    EXPECT_FALSE(in.GetKey(Key::A));
}

TEST(ScriptedDevice, PadEventsForAnEmptySlotAreIgnored) {
    InputSystem in;
    LogCapture log;
    // Slot 2 has no pad, so its button press is dropped. The second add for slot 0 is logged and
    // does not raise the number of connected pads.
    Play(in, "1 pad 2 button down a\n1 pad 0 added\n1 pad 0 added\n");
    in.BeginFrame(1, testing::kDt);
    EXPECT_FALSE(in.GetPads().GetButton(2, PadButton::A));
    EXPECT_EQ(in.GetPads().ConnectedCount(), 1);
    EXPECT_TRUE(log.Contains("already connected"));
}

TEST(InputSystem, AttachDetachListenersAndConnectedList) {
    InputSystem in;
    std::vector<std::pair<bool, int>> seen;
    std::vector<ConnectedDevice> during;
    in.OnDeviceChanged.Add([&](const DeviceChange& c) {
        seen.emplace_back(c.added, c.slot);
        // The call replaces what the list held. Appending would leave 1 + 2 + 1 = 4 entries after
        // the three changes, while the test expects 1.
        in.ConnectedDevices(during);  // the pad state has already changed
    });
    Play(in, "1 pad 0 added\n1 pad 1 added joystick Stick\n3 pad 0 removed\n");
    in.BeginFrame(1, testing::kDt);
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[1].kind, PadKind::Joystick);
    EXPECT_EQ(during[1].name, "Stick");
    RunFrames(in, 2, 3);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}, {false, 0}}));
    EXPECT_EQ(during.size(), 1u);
    // The gamepad in slot 0 has gone, and the joystick in slot 1 is enough for this to hold.
    EXPECT_TRUE(in.GetPads().AnyGamepadOrJoystick());
}

TEST(InputSystem, LastDeviceKindChangesAndRaisesItsEvent) {
    InputSystem in;
    std::vector<InputKind> changes;
    in.OnLastDeviceKindChanged.Add([&](InputKind k) { changes.push_back(k); });
    Play(in,
         "1 key down A\n2 key up A\n2 key down B\n"  // still the keyboard: no second event
         "3 pad 0 added\n4 pad 0 axis leftx 0.2\n"   // small stick drift: no change
         "5 pad 0 axis leftx 0.9\n"
         "6 touch 1 down 0.5 0.5\n6 mouse down left touch\n"  // the mouse made up from a touch
         "7 mouse move 5 5\n");
    for (std::uint64_t f = 1; f <= 7; ++f) {
        in.BeginFrame(f, testing::kDt);
        if (f == 4) {
            // Neither the pad being connected nor an axis at 0.2 counts as using it. The change
            // comes on frame 5 with 0.9.
            EXPECT_EQ(in.LastDeviceKind(), InputKind::KeyboardMouse);
        }
        if (f == 6) {
            EXPECT_EQ(in.LastDeviceKind(), InputKind::Touch);
        }
    }
    EXPECT_EQ(changes, (std::vector<InputKind>{InputKind::KeyboardMouse, InputKind::Controller, InputKind::Touch,
                                               InputKind::KeyboardMouse}));
    // The mouse press marked as touch still moves the button state. It is only kept from switching
    // the last device back to keyboard and mouse.
    EXPECT_TRUE(in.GetMouseButton(MouseButton::Left));
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    // Starts from a zeroed event, so the fields not set below do not hold leftover values.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL events are queued between frames and apply at the next BeginFrame.
TEST(InputSystem, SdlEventsWithoutAnySubsystem) {
    InputSystem in;
    in.BeginFrame(0, testing::kDt);
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    EXPECT_FALSE(in.GetKey(Key::LeftArrow)) << "nothing changes between frames";
    in.BeginFrame(1, testing::kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::LeftArrow));
    // The key is already held, and a repeat event from SDL must not look like a fresh press.
    in.HandleSdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true));  // auto-repeat
    in.BeginFrame(2, testing::kDt);
    EXPECT_FALSE(in.GetKeyDown(Key::LeftArrow));

    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 40;
    b.button.y = 30;
    in.HandleSdlEvent(b);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    in.HandleSdlEvent(f);
    // The event is changed after it was handed over but before frame 3 runs. The landing must
    // already be queued with its old contents, or the tap below would be missed.
    f.type = SDL_FINGERUP;
    f.tfinger.x = 0.3f;
    in.BeginFrame(3, testing::kDt);
    EXPECT_TRUE(in.GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(in.MousePosition(), (Vec2{40, 30}));
    EXPECT_TRUE(in.IsTap(1));
    in.HandleSdlEvent(f);
    in.BeginFrame(4, testing::kDt);
    // Touches are found by the finger id SDL sent. The lift moved x to 0.3 and left y at 0.75.
    ASSERT_TRUE(in.GetTouches().Find(77).has_value());
    EXPECT_TRUE(in.GetTouches().Find(77)->ended);
    EXPECT_EQ(in.GetTouches().Find(77)->position, (Vec2{0.3f, 0.75f})) << "the lift's own position counts";

    // Pad events for a device never opened are dropped.
    SDL_Event cb{};
    cb.type = SDL_CONTROLLERBUTTONDOWN;
    cb.cbutton.which = 1234;
    in.HandleSdlEvent(cb);
    in.BeginFrame(5, testing::kDt);
    EXPECT_EQ(in.GetPads().ConnectedCount(), 0);
    EXPECT_FALSE(in.Rumble(0, 1, 1, 100)) << "no device: rumble does nothing";
}

TEST(InputSystem, CursorFlagsHeadless) {
    InputSystem in;
    EXPECT_TRUE(in.CursorVisible());
    in.SetCursorVisible(false);
    // No window is set up in this test, so the system has to remember both settings itself and
    // still return them after a frame.
    in.SetCursorLockMode(CursorLockMode::Confined);
    in.BeginFrame(0, testing::kDt);
    EXPECT_FALSE(in.CursorVisible());
    EXPECT_EQ(in.GetCursorLockMode(), CursorLockMode::Confined);
}

TEST(InputSystem, ListenersMayQueueEventsAndRemoveThemselves) {
    InputSystem in;
    int calls = 0;
    // The handle is declared first and captured by reference, because Add returns it only after
    // the lambda exists. The lambda reads it when an event arrives, by which time it is set.
    std::uint32_t handle = 0;
    handle = in.OnRawEvent.Add([&](const RawEvent&) {
        ++calls;
        in.OnRawEvent.Remove(handle);
        in.QueueEvent(RawEvent::KeyDownEvent(Key::B));  // waits for the next frame
    });
    Play(in, "1 key down A\n1 key down C\n");
    in.BeginFrame(1, testing::kDt);
    // Two key events arrive on frame 1, but the listener removed itself during the first and is
    // not called for the second.
    EXPECT_EQ(calls, 1);
    // B was queued while frame 1 was being processed. Holding it back until frame 2 keeps a
    // listener that queues events from feeding the same frame without end.
    EXPECT_FALSE(in.GetKey(Key::B));
    in.BeginFrame(2, testing::kDt);
    EXPECT_TRUE(in.GetKeyDown(Key::B));
}

TEST(InputSystem, MissingReplayFileIsAnError) {
    test_support::ExpectLoggedErrors expectErrors;
    InputSystem in;
    LogCapture log;
    EXPECT_FALSE(in.LoadReplay("tests/fixtures/no-such-replay.txt"));
    EXPECT_TRUE(log.Contains("cannot read replay file"));
    // A failed load must leave the input system usable, so one ordinary frame is run after it.
    in.BeginFrame(0, testing::kDt);  // still runs
}

}  // namespace
}  // namespace engine::input
