#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/input/replay_format.h"

namespace engine::input {
namespace {

TEST(ReplayParse, GoodFileWithCommentsAndBlankLines) {
    const char* text =
        "# sprout input v1\n"
        "\n"
        "10 key down Z\n"
        "   # an indented comment\n"
        "12 key up Z   # trailing comment\r\n"
        "20 pad 0 added\n"
        "20 pad 1 added joystick Arcade Stick 2\n"
        "20 pad 0 button down a\n"
        "21 pad 0 axis leftx 0.75\n"
        "21 pad 0 axis lefty -1\n"
        "30 mouse move 320 180\n"
        "30 mouse down left\n"
        "31 mouse up left touch\n"
        "32 mouse wheel 0 -2\n"
        "40 touch 1 down 0.50 0.50\n"
        "41 touch 1 move 0.60 0.50\n"
        "42 touch 1 up";  // no final newline
    LogCapture log;
    ReplayScript s = ParseReplay(text);
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(log.Count("skipped"), 0u);

    std::vector<ScriptedEvent> want = {
        {10, RawEvent::KeyDownEvent(Key::Z)},
        {12, RawEvent::KeyUpEvent(Key::Z)},
        {20, RawEvent::PadAddedEvent(0)},
        {20, RawEvent::PadAddedEvent(1, PadKind::Joystick, "Arcade Stick 2")},
        {20, RawEvent::PadButtonEvent(0, PadButton::A, true)},
        {21, RawEvent::PadAxisEvent(0, PadAxis::LeftX, 0.75f)},
        {21, RawEvent::PadAxisEvent(0, PadAxis::LeftY, -1.0f)},
        {30, RawEvent::MouseMoveEvent(320, 180)},
        {30, RawEvent::MouseButtonEvent(MouseButton::Left, true)},
        {31, RawEvent::MouseButtonEvent(MouseButton::Left, false)},
        {32, RawEvent::MouseWheelEvent(0, -2)},
        {40, RawEvent::TouchEvent(RawEventType::TouchDown, 1, 0.5f, 0.5f)},
        {41, RawEvent::TouchEvent(RawEventType::TouchMove, 1, 0.6f, 0.5f)},
        {42, RawEvent::TouchEvent(RawEventType::TouchUp, 1)},
    };
    want[9].event.fromTouch = true;
    EXPECT_EQ(s.events, want);
}

TEST(ReplayParse, MalformedLinesAreNamedLoggedAndSkipped) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"x key down Z", "expected a frame number"},
        {"-3 key down Z", "expected a frame number"},
        {"5", "missing device"},
        {"5 keyboard down Z", "unknown device 'keyboard'"},
        {"5 key press Z", "expected 'down' or 'up'"},
        {"5 key down Zz", "unknown key 'Zz'"},
        {"5 key down Z Y", "unexpected words"},
        {"5 key down", "missing words"},
        {"5 mouse down fourth", "unknown mouse button"},
        {"5 mouse move 1", "missing words"},
        {"5 mouse move one 2", "bad x 'one'"},
        {"5 mouse move nan 2", "bad x"},
        {"5 pad 9 added", "bad pad slot '9'"},
        {"5 pad 0 added wheel", "expected 'gamepad' or 'joystick'"},
        {"5 pad 0 button down triangle", "unknown pad button 'triangle'"},
        {"5 pad 0 axis leftz 0.5", "unknown pad axis"},
        {"5 pad 0 axis leftx 1.5", "within -1..1"},
        {"5 pad 0 wiggle", "unknown pad event"},
        {"5 touch 1 down 0.5", "missing words"},
        {"5 touch 1 down 1.2 0.5", "within 0..1"},
        {"5 touch one down 0.5 0.5", "bad finger id"},
        {"5 touch 1 up 0.5 0.5", "unexpected words"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("1 key down A\n") + c.line + "\n7 key up A\n";
        LogCapture log;
        ReplayScript s = ParseReplay(text, "demo.replay");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.error), std::string::npos) << c.line << " -> " << s.errors[0].message;
        EXPECT_TRUE(log.Contains("demo.replay:2: ")) << c.line;
        EXPECT_EQ(s.events.size(), 2u) << "the good lines around it survive: " << c.line;
    }
}

TEST(ReplayParse, FramesMustNotDecrease) {
    ReplayScript s = ParseReplay("5 key down A\n5 key down B\n3 key up A\n6 key up B\n");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 3);
    EXPECT_NE(s.errors[0].message.find("must not decrease"), std::string::npos);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[2].frame, 6u);
}

TEST(ReplayParse, BinaryGarbageDoesNotCrash) {
    std::string junk;
    for (int i = 0; i < 400; ++i) junk += static_cast<char>((i * 7919) % 256);
    ReplayScript s = ParseReplay(junk);
    EXPECT_TRUE(s.events.empty());
}

TEST(ReplayFormat, WrittenLinesReadBackExactly) {
    RawEvent named = RawEvent::PadAddedEvent(3, PadKind::Gamepad, "Pad #2\tblue");
    std::vector<ScriptedEvent> events = {
        {0, RawEvent::KeyDownEvent(Key::LeftShift)},
        {0, RawEvent::KeyDownEvent(static_cast<Key>(200))},
        {4, RawEvent::PadAddedEvent(2, PadKind::Joystick)},
        {4, RawEvent::PadAxisEvent(0, PadAxis::RightTrigger, 0.1f)},
        {4, RawEvent::PadAxisEvent(0, PadAxis::LeftY, -0.333333343f)},
        {5, RawEvent::MouseMoveEvent(10.5f, 7)},
        {6, RawEvent::TouchEvent(RawEventType::TouchDown, -9000000000LL, 0.123456789f, 1)},
        {7, RawEvent::TouchEvent(RawEventType::TouchUp, -9000000000LL)},
        {8, named},
    };
    events[5].event.fromTouch = true;
    std::string text = FormatReplay(events);
    EXPECT_EQ(text.rfind("# sprout input v1\n", 0), 0u);
    ReplayScript back = ParseReplay(text);
    EXPECT_TRUE(back.errors.empty());
    events[8].event.name = "Pad _2_blue";  // comment marks and tabs are not kept in names
    EXPECT_EQ(back.events, events);
}

}  // namespace
}  // namespace engine::input
