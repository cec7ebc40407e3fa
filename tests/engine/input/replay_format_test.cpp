/*
 * Checks the replay text format in both directions: parsing text into events, checkpoints and
 * errors, and writing them back out. Most parsing tests put one bad line among good ones and
 * expect a single error with the right line number while the neighbours survive. Round trip tests
 * format values that are hard to write and compare the parsed result with the input. The last test
 * covers checkpoint deltas, where one object records the changes between states and another
 * applies them in order to rebuild the full state.
 */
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
    // Bad lines are reported in the log as well as in the errors list, so both have to stay empty.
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
    // Entry 9 is the "31 mouse up left touch" line. The trailing word marks a mouse event that
    // came from a touch, and the flag is set by hand on the expected event.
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
        // Has to be an ASSERT, because the checks below index the first error.
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.error), std::string::npos) << c.line << " -> " << s.errors[0].message;
        EXPECT_TRUE(log.Contains("demo.replay:2: ")) << c.line;
        EXPECT_EQ(s.events.size(), 2u) << "the good lines around it survive: " << c.line;
    }
}

TEST(ReplayParse, FramesMustNotDecrease) {
    // Equal frames are allowed, so both lines at 5 pass. The line at 3 goes back and is dropped,
    // and 6 is accepted again, leaving events at 5, 5 and 6.
    ReplayScript s = ParseReplay("5 key down A\n5 key down B\n3 key up A\n6 key up B\n");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 3);
    EXPECT_NE(s.errors[0].message.find("must not decrease"), std::string::npos);
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[2].frame, 6u);
}

TEST(ReplayParse, BinaryGarbageDoesNotCrash) {
    std::string junk;
    // 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte values in the first 256 steps,
    // including zero bytes and newlines. The junk is the same on every run, which keeps a failure
    // repeatable.
    for (int i = 0; i < 400; ++i) junk += static_cast<char>((i * 7919) % 256);
    ReplayScript s = ParseReplay(junk);
    EXPECT_TRUE(s.events.empty());
}

TEST(ReplayFormat, WrittenLinesReadBackExactly) {
    RawEvent named = RawEvent::PadAddedEvent(3, PadKind::Gamepad, "Pad #2\tblue");
    // Picks values that are easy to lose in text: a key given by number, fractions that need many
    // digits to read back as the same float, and a negative finger id too large for 32 bits.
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
    // Changed only after formatting, so the writer had to deal with the raw name. A '#' left in
    // would start a comment when read back and cut the name short.
    events[8].event.name = "Pad _2_blue";  // comment marks and tabs are not kept in names
    EXPECT_EQ(back.events, events);
}

// Checkpoint lines: keys are free text (spaces, '=', '%', '#', a leading '-')
// and read back exactly; a reader of events alone sees comments.
TEST(ReplayCheckpoints, LinesReadBackExactlyBesideTheEvents) {
    ReplayCheckpoint cp;
    cp.frame = 120;
    cp.total = 0x0123456789abcdefull;
    cp.changed = {{"~random", 0xdeadbeef}, {"Main:Map/Wall#3", 1}, {"Main:Big Tree/a=b%c", 0xffffffff}, {"-x", 7}};
    cp.removed = {"Main:Worm#1", "-y z"};
    std::string line;
    // Appends the line without a newline, so the caller adds its own; the line numbers expected
    // below depend on that.
    AppendCheckpointLine(line, cp);
    // The frame is written in decimal, the total as 16 hex digits and each part's hash as 8,
    // padded with zeros: 1 becomes 00000001.
    EXPECT_EQ(line.rfind("#check 120 0123456789abcdef ~random=deadbeef Main:Map/Wall#3=00000001 ", 0), 0u) << line;

    // The first 30 characters end as "#check 120 0123456789abcdef ~r", so the copy has a good
    // frame and total but a part with no '=' or hash. The "\r\n" ending and the leading tab check
    // that neither hides a checkpoint line from the parser.
    const std::string text = "# sprout input v1\n10 key down Z\n" + line + "\r\n12 key up Z\n\t" + line.substr(0, 30) +
                             "\n#checkered comment\n";
    LogCapture log;
    ReplayScript s = ParseReplay(text, "run.replay");
    ASSERT_EQ(s.events.size(), 2u);
    ASSERT_EQ(s.checkpoints.size(), 1u);
    EXPECT_EQ(s.checkpoints[0], cp);
    // The second, cut off line, is not a whole checkpoint; "#checkered" is a comment.
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 5);
    EXPECT_TRUE(log.Contains("run.replay:5: "));
}

// A checkpoint of a busy scene goes on over "#check+" lines, each short
// enough for the replay reader's line limit, and reads back whole.
TEST(ReplayCheckpoints, ALongCheckpointGoesOnOverContinuationLines) {
    ReplayCheckpoint cp;
    cp.frame = 60;
    cp.total = 42;
    // Each entry takes 51 to 53 bytes with its '=', hash and separator, so 400 of them come to
    // about 21 KB. With lines of at most 4096 bytes that needs at least six, which is where the
    // count check below comes from.
    for (int i = 0; i < 400; ++i) cp.changed.push_back({"Main:MapLoader/demo_grove/Objects/Thing#" + std::to_string(i), std::uint32_t(i)});
    for (int i = 0; i < 50; ++i) cp.removed.push_back("Main:Gone/Object" + std::to_string(i));
    std::string lines;
    AppendCheckpointLine(lines, cp);
    size_t start = 0, count = 0;
    // Walks the text line by line. The last line has no newline, so its end is the end of the
    // string, and start then moves past the size and stops the loop.
    while (start <= lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        EXPECT_LE(end - start, kCheckpointLineBytes);
        // The six characters match both the opening "#check" and the "#check+" lines that follow
        // it.
        EXPECT_EQ(lines.compare(start, 6, "#check"), 0);
        ++count;
        start = end + 1;
    }
    EXPECT_GT(count, 5u);
    ReplayScript s = ParseReplay("# sprout input v1\n" + lines + "\n70 key down Z\n");
    ASSERT_EQ(s.checkpoints.size(), 1u);
    EXPECT_EQ(s.checkpoints[0], cp);
    EXPECT_TRUE(s.errors.empty());

    LogCapture log;
    // A continuation with no checkpoint before it has nothing to extend, so it is an error and
    // makes no checkpoint of its own. The event after it is still read.
    ReplayScript orphan = ParseReplay("#check+ Main:A=00000001\n10 key down Z\n", "run.replay");
    ASSERT_EQ(orphan.errors.size(), 1u);
    EXPECT_EQ(orphan.errors[0].line, 1);
    EXPECT_TRUE(orphan.checkpoints.empty());
    EXPECT_EQ(orphan.events.size(), 1u);
}

TEST(ReplayCheckpoints, MalformedLinesAreNamedAndSkipped) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"#check", "needs a frame and a state hash"},
        {"#check x 0123456789abcdef", "bad checkpoint frame"},
        {"#check 60 0123", "16 hex digits"},
        {"#check 60 0123456789abcdeg", "16 hex digits"},
        {"#check 60 0123456789abcdef Player", "bad checkpoint part 'Player'"},
        {"#check 60 0123456789abcdef Player=12", "8 hex digits"},
        {"#check 60 0123456789abcdef =00000001", "bad checkpoint part"},
        {"#check 60 0123456789abcdef Pl%4=00000001", "bad checkpoint part"},
        {"#check 60 0123456789abcdef -", "bad checkpoint key"},
        {"#check 30 0123456789abcdef", "checkpoint frames must increase"},
    };
    for (const Case& c : cases) {
        // A good checkpoint at frame 30 comes first, so the last case, also at 30, fails:
        // checkpoint frames must strictly increase, while event frames may repeat.
        const std::string text = std::string("#check 30 0000000000000001\n") + c.line + "\n40 key down A\n";
        LogCapture log;
        ReplayScript s = ParseReplay(text, "run.replay");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.error), std::string::npos) << c.line << " -> " << s.errors[0].message;
        // Only the first checkpoint remains. A line with a good frame and hash but one bad part is
        // dropped whole, not kept in part.
        EXPECT_EQ(s.checkpoints.size(), 1u) << c.line;
        EXPECT_EQ(s.events.size(), 1u) << c.line;
    }
}

// A recording writes deltas; playback, taking them in, sees the whole state
// and names the first part (in the run's order) that differs.
TEST(ReplayCheckpoints, DeltasRebuildTheStateAndNameTheFirstDifference) {
    using Parts = std::vector<CheckpointPart>;
    // Each object remembers the last full state it saw: the recorder to work out what changed, the
    // player to rebuild it.
    CheckpointParts recorder, player;
    const Parts first = {{"~random", 1}, {"S:A", 2}, {"S:A/B", 3}, {"S:C", 4}};
    const Parts second = {{"~random", 5}, {"S:A", 2}, {"S:A/B", 6}, {"S:D", 7}};  // C gone, D new
    const ReplayCheckpoint a = recorder.Record(60, 1, first);
    const ReplayCheckpoint b = recorder.Record(120, 2, second);
    EXPECT_EQ(a.changed, first);
    // S:A keeps the value 2 and is left out. ~random goes from 1 to 5, S:A/B from 3 to 6, and S:D
    // is new, so these three are written.
    EXPECT_EQ(b.changed, (Parts{{"~random", 5}, {"S:A/B", 6}, {"S:D", 7}}));
    EXPECT_EQ(b.removed, std::vector<std::string>{"S:C"});

    player.Apply(a);
    // Deltas must be applied in recorded order and without gaps: S:A appears only in the first
    // one, and the second only updates what is already there.
    player.Apply(b);
    CheckpointParts::Difference d;
    EXPECT_FALSE(player.FirstDifference(second, d));

    struct Case {
        Parts run;
        const char* key;
        bool inActual, inExpected;
    };
    const Case cases[] = {
        {{{"~random", 5}, {"S:A", 2}, {"S:A/B", 9}, {"S:D", 8}}, "S:A/B", true, true},  // first in run order
        {{{"~random", 5}, {"S:A", 2}, {"S:A/B", 6}, {"S:D", 7}, {"S:E", 1}}, "S:E", true, false},
        {{{"~random", 5}, {"S:A", 2}, {"S:D", 7}}, "S:A/B", false, true},
    };
    for (const Case& c : cases) {
        // In the first case both S:A/B (9 against 6) and S:D (8 against 7) differ, and the earlier
        // one is reported. A part on one side only counts as a difference too, and the two flags
        // tell which side has it.
        ASSERT_TRUE(player.FirstDifference(c.run, d)) << c.key;
        EXPECT_EQ(d.key, c.key);
        EXPECT_EQ(d.inActual, c.inActual) << c.key;
        EXPECT_EQ(d.inExpected, c.inExpected) << c.key;
    }
    // Left over from the last case, where S:A/B is missing from the run: the expected hash is
    // still filled in from the rebuilt state, which holds 6.
    EXPECT_EQ(d.expected, 6u);
}

}  // namespace
}  // namespace engine::input
