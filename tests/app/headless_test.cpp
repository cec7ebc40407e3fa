/*
 * Boots the whole game without a window and checks that a run depends on nothing but its input,
 * seed, scene and frame count. RunHash does the work: it fills in host options, boots, runs to the
 * frame limit and cuts the state hash from the summary, so that tests compare plain strings. The
 * last two tests never run a frame: one feeds good and bad argument lists to the option parser,
 * the other stops at a boot that has to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/host/game_host.h"
#include "engine/base/log.h"
#include "expect_logged_errors.h"

namespace {
std::string TempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string("sprout_") + name + std::to_string(::getpid()));
    // A second call with the same name in one process gets the same path, so it is emptied first:
    // nothing one run saved may reach the next.
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

std::string RunHash(const std::string& input, std::uint32_t seed, const std::string& record = "",
                    const std::string& scene = "RuntimeDemo", int frames = 120) {
    app::HostOptions o;
    o.headless = true;
    o.frames = frames;
    o.seed = seed;
    o.scene = scene;
    o.gameData = "data";
    o.dataDir = TempDir("host");
    o.inputFile = input;
    o.recordFile = record;
    app::GameHost host(o);
    EXPECT_TRUE(host.Boot());
    host.Run();
    std::string s = host.StateSummary();
    // The last label in the summary counts, and the text from there to the end is returned;
    // without a label, substr would throw.
    return s.substr(s.rfind("state-hash: "));
}
}  // namespace

TEST(Headless, SameSeedAndInputGiveTheSameHash) {
    engine::log::SetStderrEnabled(false);
    engine::LogCapture log;
    std::string a = RunHash("tests/fixtures/replays/walk.txt", 3);
    std::string b = RunHash("tests/fixtures/replays/walk.txt", 3);
    EXPECT_EQ(a, b);
    // 12 characters of label, 16 hex digits and a newline make 29, so the hash must also be the
    // summary's last line.
    EXPECT_EQ(a.size(), std::string("state-hash: 0123456789abcdef\n").size());
    EXPECT_TRUE(log.Contains("walker jumps at frame 36"));
    EXPECT_NE(a, RunHash("", 3));                                  // the input matters
    EXPECT_NE(a, RunHash("tests/fixtures/replays/walk.txt", 4));   // the seed matters
    // A recording of the replayed run replays to the same state.
    std::string rec = TempDir("rec") + "/rec.txt";
    // Recording while replaying must not disturb the state. The file lies in the "rec" folder,
    // apart from the "host" folder that RunHash empties on each call, so it is still there for the
    // next run.
    EXPECT_EQ(a, RunHash("tests/fixtures/replays/walk.txt", 3, rec));
    EXPECT_EQ(a, RunHash(rec, 3));
    engine::log::SetStderrEnabled(true);
}

// The game itself, not only the runtime's demo: two runs of the slice replay
// in one process end in the same state.
TEST(Headless, TheGameReplaysToTheSameHash) {
    engine::log::SetStderrEnabled(false);
    std::string a = RunHash("tests/fixtures/replays/slice.txt", 7, "", "Main", 1200);
    std::string b = RunHash("tests/fixtures/replays/slice.txt", 7, "", "Main", 1200);
    EXPECT_EQ(a, b);
    engine::log::SetStderrEnabled(true);
}

TEST(Headless, OptionsParseAndReject) {
    app::HostOptions o;
    std::string err;
    EXPECT_TRUE(app::ParseOptions({"--headless", "--frames", "10", "--screenshot", "5:a.png", "--seed", "9"}, o, err));
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.screenshots.size(), 1u);
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--frames"}, {"--frames", "x"}, {"--seed", "-1"}, {"--screenshot", "nocolon"}, {"--bogus"},
             {"--data-dir", ""}}) {  // "" would be the player's real folder
        // Fresh options for each list, so nothing parsed from one carries into the next.
        app::HostOptions p;
        EXPECT_FALSE(app::ParseOptions(bad, p, err)) << bad[0];
    }
}

TEST(Headless, MissingStartSceneFailsCleanly) {
    test_support::ExpectLoggedErrors expectErrors;
    engine::log::SetStderrEnabled(false);
    app::HostOptions o;
    o.headless = true;
    o.scene = "NoSuchScene";
    o.gameData = "data";
    o.dataDir = TempDir("missing");
    app::GameHost host(o);
    EXPECT_FALSE(host.Boot());
    engine::log::SetStderrEnabled(true);
}
