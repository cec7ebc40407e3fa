/*
 * Checks that a recorded session plays back to the same input state, and that recording and
 * loading fail in a controlled way. One InputSystem is fed by a script, by SDL events and by
 * queued events while it records; a second one loads the file and runs the same frame numbers.
 * Their states are compared as text made by one shared function. The remaining tests cover
 * recordings begun midway, paths that cannot be written, oversized replays, and how the finished
 * file reaches its final name.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "input_test_support.h"
#include "engine/input/scripted_device.h"
#include "expect_logged_errors.h"
#include "temp_dir.h"

namespace engine::input {
namespace {

// Everything a reader could ask in one frame, as text.
std::string DescribeFrame(const InputSystem& in) {
    std::ostringstream s;
    const Keyboard& k = in.GetKeyboard();
    for (int i = 1; i < kKeyCount; ++i) {
        Key key = static_cast<Key>(i);
        // All three flags are tested because a key tapped within one frame is no longer held when
        // the frame is read; only its down and up flags tell that anything happened.
        if (k.GetKey(key) || k.GetKeyDown(key) || k.GetKeyUp(key))
            s << KeyName(key) << k.GetKey(key) << k.GetKeyDown(key) << k.GetKeyUp(key) << ' ';
    }
    const Mouse& m = in.GetMouse();
    s << "| mouse " << m.Position().x << ',' << m.Position().y << " d" << m.Delta().x << ',' << m.Delta().y << " w"
      << m.Wheel().y;
    for (int b = 0; b < kMouseButtonCount; ++b) {
        auto mb = static_cast<MouseButton>(b);
        s << m.GetButton(mb) << m.GetButtonDown(mb) << m.GetButtonUp(mb);
    }
    const Gamepads& p = in.GetPads();
    for (int slot = 0; slot < kMaxPads; ++slot) {
        if (!p.IsConnected(slot)) continue;
        s << " | pad" << slot << ' ' << p.Name(slot) << ' ';
        for (int b = 0; b < kPadButtonCount; ++b) {
            auto pb = static_cast<PadButton>(b);
            s << p.GetButton(slot, pb) << p.GetButtonDown(slot, pb) << p.GetButtonUp(slot, pb);
        }
        for (int a = 0; a < kPadAxisCount; ++a) s << ' ' << p.GetAxis(slot, static_cast<PadAxis>(a));
    }
    const Touches& t = in.GetTouches();
    s << " | touches " << t.Count() << t.AnyBeganThisFrame();
    for (int f = 0; f < Touches::kMaxFingers; ++f) {
        Finger finger = t.Get(f);
        // A finger lifted this frame is no longer down, so ended is tested as well; otherwise the
        // lift would be missing from the comparison.
        if (finger.down || finger.ended)
            s << ' ' << finger.id << ':' << finger.position.x << ',' << finger.position.y << finger.began << finger.ended;
    }
    s << " | kind " << InputKindName(in.LastDeviceKind());
    return s.str();
}

TEST(RecordReplay, ReplayingARecordingGivesTheSameStateEveryFrame) {
    std::string path = (std::filesystem::temp_directory_path() / "sprout_input_record_test.txt").string();
    std::vector<std::string> original;
    {
        InputSystem in;
        // The pad events come from a script while the other devices are fed by hand below, so the
        // recording has to merge both sources. Axis values such as -0.6666667 have no exact binary
        // form and test that numbers survive the trip through text.
        testing::Play(in, "2 pad 0 added gamepad Script Pad\n3 pad 0 button down a\n4 pad 0 axis leftx 0.1\n"
                          "6 pad 0 axis lefty -0.6666667\n9 pad 0 removed\n");
        ASSERT_TRUE(in.StartRecording(path));
        for (std::uint64_t f = 0; f < 14; ++f) {
            // Real events arriving between frames, some of them in bursts.
            SDL_Event e{};
            if (f == 1 || f == 5) {
                e.type = SDL_KEYDOWN;
                e.key.keysym.scancode = f == 1 ? SDL_SCANCODE_Z : SDL_SCANCODE_LSHIFT;
                in.HandleSdlEvent(e);
            }
            if (f == 5) {  // tapped within one frame
                // The event still holds the key down data from the block above, so changing the
                // type and naming the key again is enough.
                e.type = SDL_KEYUP;
                e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
                in.HandleSdlEvent(e);
            }
            if (f == 7) {
                // SDL_Event is a union, so it is cleared before use as another event type;
                // otherwise bytes of the key event could show through in the mouse fields.
                e = SDL_Event{};
                e.type = SDL_MOUSEMOTION;
                e.motion.x = 101;
                e.motion.y = 57;
                in.HandleSdlEvent(e);
                e = SDL_Event{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.preciseY = -1.5f;
                in.HandleSdlEvent(e);
            }
            if (f == 8 || f == 10) {
                e = SDL_Event{};
                e.type = f == 8 ? SDL_FINGERDOWN : SDL_FINGERUP;
                e.tfinger.fingerId = 5;
                e.tfinger.x = 0.3333333f;
                e.tfinger.y = 0.1f;
                in.HandleSdlEvent(e);
            }
            // Z has been held since frame 1. Its release goes through QueueEvent instead of an SDL
            // event, so that way in is recorded too.
            if (f == 12) in.QueueEvent(RawEvent::KeyUpEvent(Key::Z));
            in.BeginFrame(f, testing::kDt);
            original.push_back(DescribeFrame(in));
        }
        // The file has to be finished before it is read below, because a recording appears under
        // its own name only once it is stopped.
        in.StopRecording();
    }

    auto text = files::ReadText(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("1 key down Z\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("2 pad 0 added gamepad Script Pad\n"), std::string::npos) << *text;

    InputSystem replay;
    ASSERT_TRUE(replay.LoadReplay(path));
    // The parser skips lines it cannot read, so without this check a badly written line would show
    // up only as a puzzling state difference later.
    EXPECT_TRUE(replay.Script().Errors().empty());
    for (std::uint64_t f = 0; f < 14; ++f) {
        // Uses the same frame numbers and time step as the recording, since events are stored by
        // frame number.
        replay.BeginFrame(f, testing::kDt);
        EXPECT_EQ(DescribeFrame(replay), original[f]) << "frame " << f;
    }
    std::filesystem::remove(path);
}

TEST(RecordReplay, RecordingStartedLateBeginsWithTheCurrentState) {
    std::string path = (std::filesystem::temp_directory_path() / "sprout_input_record_late.txt").string();
    InputSystem in;
    testing::Play(in, "1 key down W\n1 pad 1 added\n1 pad 1 button down b\n1 touch 3 down 0.5 0.25\n");
    testing::RunFrames(in, 0, 4);
    // The presses arrived on frame 1 and are already used up by now. They can reach the file only
    // if the recording writes out what is currently held.
    ASSERT_TRUE(in.StartRecording(path));
    in.BeginFrame(5, testing::kDt);
    in.StopRecording();

    InputSystem replay;
    ASSERT_TRUE(replay.LoadReplay(path));
    // The replay starts directly at frame 5, so the held state has to be there on the recording's
    // first frame.
    replay.BeginFrame(5, testing::kDt);
    EXPECT_TRUE(replay.GetKey(Key::W));
    EXPECT_TRUE(replay.GetPads().GetButton(1, PadButton::B));
    EXPECT_EQ(replay.GetTouches().Count(), 1);
    std::filesystem::remove(path);
}

TEST(RecordReplay, UnwritableRecordingPathFailsCleanly) {
    test_support::ExpectLoggedErrors expectErrors;
    InputSystem in;
    EXPECT_FALSE(in.StartRecording("/nonexistent-folder/x/rec.txt"));
    EXPECT_FALSE(in.IsRecording());
    // After a failed start the system still has to run frames as usual.
    in.BeginFrame(0, testing::kDt);
}

TEST(RecordReplay, AReplayOverItsLimitsIsRefusedWithAClearError) {
    test_support::ExpectLoggedErrors expectErrors("cannot read replay file");
    test_support::TempDir dir;
    {
        std::ofstream(dir.File("long.txt")) << "# sprout input v1\n0 key down Z\n" << std::string(5000, ' ') << "\n";
        std::ofstream(dir.File("huge.txt")).close();
        // 65 << 20 is 65 MiB, one over the limit, and the sparse file takes up almost no disk
        // space.
        std::filesystem::resize_file(dir.File("huge.txt"), std::uintmax_t{65} << 20);  // sparse
    }
    ASSERT_EQ(::mkfifo(dir.File("endless").c_str(), 0644), 0);
    std::thread endless([&] {  // like /dev/zero: never ends
        // Opening a FIFO for writing blocks until someone opens it for reading, which happens only
        // when LoadFile reaches the last case. That is why the writer needs its own thread, and
        // why SIGPIPE is already ignored by the time it writes.
        int fd = ::open(dir.File("endless").c_str(), O_WRONLY);
        std::vector<char> block(1 << 16, '0');
        // Ends when the reader closes its side: with SIGPIPE ignored, write then returns -1
        // instead of killing the process.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    });
    ::signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"long.txt", "line 3 is longer than 4096 bytes"},
        {"huge.txt", "it is over 64 MiB"},
        {"endless", "it is over 64 MiB"},
    };
    // Unlike the huge file, a FIFO reports no useful size beforehand, so its limit has to be
    // enforced while reading.
    for (const Case& c : cases) {
        engine::LogCapture log;
        ScriptedDevice device;
        EXPECT_FALSE(device.LoadFile(dir.File(c.file))) << c.file;
        EXPECT_TRUE(log.Contains(c.reason)) << c.file;
    }
    endless.join();
}

TEST(RecordReplay, ARecordingGoesInPlaceWholeAndRefusesADevice) {
    test_support::TempDir dir;
    {
        std::ofstream(dir.File("real.txt")) << "old";
    }
    // The link target is relative and so resolves inside the temporary folder.
    std::filesystem::create_symlink("real.txt", dir.File("link.txt"));
    InputSystem in;
    ASSERT_TRUE(in.StartRecording(dir.File("link.txt")));
    in.BeginFrame(0, testing::kDt);
    EXPECT_EQ(files::ReadText(dir.File("real.txt")), "old");  // replaced only when it is complete
    EXPECT_TRUE(in.StopRecording());
    // Recording through a link has to replace the file it points to and leave the link itself in
    // place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(files::ReadText(dir.File("real.txt")).value_or("").rfind("# sprout input v1", 0), 0u);

    test_support::ExpectLoggedErrors expectErrors("input recording");
    // Major 1, minor 3 is the null device on Linux. The stat below confirms that the refused
    // recording left the node a device and did not swap a regular file in.
    ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_FALSE(in.StartRecording(dir.File("null")));
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // A disk that fills up while recording: stopping says so, and nothing is put in place.
    files::SetFailWriteAfterBytesForTests(24);  // the header fits, the first event does not
    // The write limit is set back right after this call, yet the recording still fails later, so
    // the limit stays with the file opened here. The header line takes 18 bytes and "1 key down Z"
    // with its newline 13 more, which makes 31 and passes 24.
    ASSERT_TRUE(in.StartRecording(dir.File("full.txt")));
    files::SetFailWriteAfterBytesForTests(-1);
    in.QueueEvent(RawEvent::KeyDownEvent(Key::Z));
    in.BeginFrame(1, testing::kDt);
    EXPECT_FALSE(in.StopRecording());
    EXPECT_FALSE(std::filesystem::exists(dir.File("full.txt")));
}

}  // namespace
}  // namespace engine::input
