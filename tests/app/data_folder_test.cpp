// The host and the player's data folder: one game per folder, the last
// session's log kept, and runs whose outcome does not depend on spelling.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "app/host/game_host.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "expect_logged_errors.h"
#include "sprout_process.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

app::HostOptions Headless(const std::string& dataDir, const std::string& scene = "RuntimeDemo", int frames = 30) {
    app::HostOptions o;
    o.headless = true;
    o.frames = frames;
    o.scene = scene;
    o.gameData = "data";
    o.dataDir = dataDir;
    return o;
}

// The built game beside this test program (build/tests/app -> build/src/app).
using test_support::RunSprout;

struct Quiet {
    Quiet() { engine::log::SetStderrEnabled(false); }
    ~Quiet() { engine::log::SetStderrEnabled(true); }
};

}  // namespace

TEST(DataFolder, ASecondCopyOnTheSameFolderSaysSoAndExits) {
    Quiet quiet;
    test_support::TempDir dir;
    const std::string args = "--headless --frames 5 --scene RuntimeDemo --data-dir " + dir.Path();
    std::string output;
    {
        app::GameHost first(Headless(dir.Path()));
        ASSERT_TRUE(first.Boot());
        EXPECT_EQ(RunSprout(args, output), 1) << output;
        EXPECT_NE(output.find("another copy of the game is already using the data folder"), std::string::npos) << output;
        first.Run();
    }
    EXPECT_EQ(RunSprout(args, output), 0) << output;  // free again once the first has quit

    // In one process too: a second host on the folder is refused.
    test_support::ExpectLoggedErrors expectErrors("another copy of the game");
    app::GameHost a(Headless(dir.Path()));
    ASSERT_TRUE(a.Boot());
    app::GameHost b(Headless(dir.Path()));
    EXPECT_FALSE(b.Boot());
}

TEST(DataFolder, ThePreviousSessionsLogIsKept) {
    Quiet quiet;
    test_support::TempDir dir;
    for (int session = 0; session < 2; ++session) {
        app::GameHost host(Headless(dir.Path()));
        ASSERT_TRUE(host.Boot());
        engine::log::Info("session " + std::to_string(session));
        host.Run();
    }
    engine::log::OpenFile("");
    const std::string previous = engine::files::ReadText(dir.File("log.prev.txt")).value_or("");
    const std::string current = engine::files::ReadText(dir.File("log.txt")).value_or("");
    EXPECT_NE(previous.find("session 0"), std::string::npos);
    EXPECT_EQ(previous.find("session 1"), std::string::npos);
    EXPECT_NE(current.find("session 1"), std::string::npos);
}

TEST(DataFolder, TheStateHashDoesNotDependOnHowTheGameDataIsSpelled) {
    // Each run its own process, as a player or a script would start it; the
    // maps keep their file's path, so Main shows the difference.
    std::string first;
    for (const std::string& spelling :
         std::vector<std::string>{"data", "./data/", "data/../data", (fs::current_path() / "data").string()}) {
        test_support::TempDir dir;
        std::string output;
        ASSERT_EQ(RunSprout("--headless --frames 20 --scene Main --state --game-data " + spelling + " --data-dir " + dir.Path(),
                            output),
                  0)
            << output;
        const std::string hash = output.substr(output.rfind("state-hash: "));
        if (first.empty()) first = hash;
        EXPECT_EQ(hash, first) << spelling;
    }
}

TEST(DataFolder, ARecordOrScreenshotThatCannotBeWrittenIsSaidAndFailsTheRun) {
    Quiet quiet;
    test_support::TempDir dir;
    {
        // A frame past the end of the run is never taken: warned at once.
        engine::LogCapture log;
        app::HostOptions o = Headless(dir.File("a"), "RuntimeDemo", 10);
        o.screenshots.emplace_back(20, dir.File("late.png"));
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        EXPECT_TRUE(log.Contains("--screenshot 20:" + dir.File("late.png") + " is never taken"));
        EXPECT_EQ(host.Run(), 0);
        EXPECT_FALSE(fs::exists(dir.File("late.png")));
    }
    test_support::ExpectLoggedErrors expectErrors("input record");
    test_support::ExpectLoggedErrors fullDisk("No space left on device");  // the save, on the same full disk
    test_support::ExpectLoggedErrors screenshot("not written");
    {
        // A device as the screenshot: refused and left as it is.
        ASSERT_EQ(::mknod(dir.File("null.png").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        engine::LogCapture log;
        app::HostOptions o = Headless(dir.File("d"), "RuntimeDemo", 10);
        o.screenshots.emplace_back(5, dir.File("null.png"));
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        host.Run();
        EXPECT_TRUE(log.Contains("is not a regular file"));
        struct stat st {};
        ASSERT_EQ(::stat(dir.File("null.png").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    {
        // A device as the record: refused and left as it is.
        ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        app::HostOptions o = Headless(dir.File("b"));
        o.recordFile = dir.File("null");
        app::GameHost host(o);
        EXPECT_FALSE(host.Boot());
        struct stat st {};
        ASSERT_EQ(::stat(dir.File("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    {
        // A disk that fills while recording: the run ends non-zero.
        app::HostOptions o = Headless(dir.File("c"), "RuntimeDemo", 60);
        o.inputFile = "tests/fixtures/replays/walk.txt";
        o.recordFile = dir.File("rec.txt");
        engine::files::SetFailWriteAfterBytesForTests(40);  // the header fits, the first events do not
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        engine::files::SetFailWriteAfterBytesForTests(-1);
        EXPECT_EQ(host.Run(), 1);
        EXPECT_FALSE(fs::exists(dir.File("rec.txt")));
    }
}
