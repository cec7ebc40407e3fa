// A daily run's record played again by `sprout verify-run`: the session
// starts at the title (which fetches the day's information) from a save at
// the station holding the daily entry item; the player continues, boards (the daily run starts on the day's seed), fights through the first
// car, takes a couple of kills and faints; the score is posted with the
// record. verify-run must reach the same loop, car and kills, and refuse the
// same record with its claimed kills raised by one, or from another build.
//
// The record (tests/fixtures/daily_runs/daily.txt) was made by the bot below.
// When the station or the cars change so that it no longer plays the same,
// record it again with
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordDailyReplay*'
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/host/daily_record.h"
#include "app/host/daily_run_recorder.h"
#include "app/host/game_host.h"
#include "bot_host.h"
#include "current_map.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "fake_daily_world.h"
#include "daily_bot.h"
#include "sprout_process.h"
#include "temp_dir.h"
#include "train/run/train_manager.h"

namespace {

constexpr const char* kReplay = "tests/fixtures/daily_runs/daily.txt";
constexpr const char* kSave = "tests/fixtures/saves/daily.save.txt";
constexpr int kMaxFrames = 60 * 240;
constexpr int kFightUntilKills = 2;

// The day the fixture was played on, as the time service said it.
test_support::FakeDailyWorld DayOfTheFixture() {
    test_support::FakeDailyWorld world;
    world.SetDate("2026-12-01T08:00:00Z");
    return world;
}

// Records the fixture (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(DailyReplay, DISABLED_RecordDailyReplay) {
    test_support::FakeDailyWorld world = DayOfTheFixture();
    test_support::FakeDailyWorldScope scope(world);
    test_support::TempDir dir;
    app::GameHost host(test_support::BotHostOptions(dir.Path(), 5, "Menu", kSave));
    ASSERT_TRUE(host.Boot());
    test_support::DailyBot bot(host, kFightUntilKills, kMaxFrames);
    while (bot.Step()) {
    }
    ASSERT_TRUE(test_support::DailyBot::Posted()) << "stuck at frame " << bot.frame() << " in " << test_support::CurrentMapIndex();
    const std::string text = app::DailyRunRecorder::RecordFor("DAILY_2026_12_1", world.lastScore);
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(engine::files::WriteAtomic(kReplay, std::string_view(text)));
    std::printf("recorded %d frames, %d kills to %s\n", bot.frame(), world.lastScore, kReplay);
}

std::string WithClaimedKills(const std::string& text, int delta) {
    app::DailyRecord record;
    std::string error;
    EXPECT_TRUE(app::ReadDailyRecord(text, record, error)) << error;
    const std::string from = "# claim: loop " + std::to_string(record.loop) + " car " + std::to_string(record.car) +
                             " kills " + std::to_string(record.kills) + "\n";
    std::string out = text;
    const size_t at = out.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        out.replace(at, from.size(), "# claim: loop " + std::to_string(record.loop) + " car " +
                                         std::to_string(record.car) + " kills " + std::to_string(record.kills + delta) +
                                         "\n");
    return out;
}

// `sprout verify-run FILE` as the leaderboard server runs it, in a process of its own.
int VerifyRun(const std::string& file, std::string& out) {
    return test_support::RunSprout("verify-run " + file + " --game-data data", out);
}

TEST(DailyReplay, VerifyRunAcceptsTheRecordAndRefusesAForgedOne) {
    engine::log::SetStderrEnabled(false);
    const std::string text = engine::files::ReadText(kReplay).value_or("");
    ASSERT_FALSE(text.empty());
    app::DailyRecord record;
    std::string error;
    ASSERT_TRUE(app::ReadDailyRecord(text, record, error)) << error;
    EXPECT_EQ(record.board, "DAILY_2026_12_1");
    EXPECT_EQ(record.seed, 1212026);
    EXPECT_EQ(record.runArgs, (std::vector<std::string>{"--scene", "Menu", "--seed", "5"}));
    EXPECT_GE(record.kills, kFightUntilKills);
    ASSERT_EQ(record.version, app::BuildVersion()) << "the fixture is another build's: record it again";

    std::string out;
    EXPECT_EQ(VerifyRun(kReplay, out), 0) << out;
    EXPECT_NE(out.find("loop " + std::to_string(record.loop) + " car " + std::to_string(record.car) + " kills " +
                       std::to_string(record.kills)),
              std::string::npos)
        << out;

    test_support::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        int rc;
    };
    std::string otherBuild = text;
    otherBuild.replace(otherBuild.find("version " + record.version), 8 + record.version.size(), "version 0.0.1-other");
    std::string strayFile = text;
    strayFile.replace(strayFile.find("#file data.dat"), 14, "#file ../data.dat");
    std::string strayOption = text;
    strayOption.replace(strayOption.find("# run: "), 7, "# run: --record /tmp/x ");
    const Case cases[] = {
        {"kills raised by one", WithClaimedKills(text, 1), 1},
        {"kills lowered by one", WithClaimedKills(text, -1), 1},
        {"another build", otherBuild, 3},
        {"a file outside the data folder", strayFile, 2},
        {"an option that names a file", strayOption, 2},
        {"not a record", "# sprout input v1\n10 key down Z\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("forged.txt");
        ASSERT_TRUE(engine::files::WriteAtomic(path, std::string_view(c.text)));
        EXPECT_EQ(VerifyRun(path, out), c.rc) << out;
    }
    engine::log::SetStderrEnabled(true);
}

TEST(DailyRecordFormat, WritesAndReadsBackEveryPart) {
    app::DailyRecord r;
    r.runArgs = {"--scene", "Main", "--seed", "9"};
    r.board = "DAILY_2026_1_2";
    r.seed = -5;
    r.version = "1.2.3";
    r.arch = "x86_64";
    r.platform = "steam";
    r.loop = 1;
    r.car = 3;
    r.kills = 17;
    r.frameTimes = {{1.0 / 60, 100}, {0.0171234567891, 1}, {1.0 / 60, 5}};
    std::string big(5000, 'x');
    big += "%\n\r\x01 end";
    r.answers = {{0, "platform", "steam"}, {3, "static:time_api_json_url", "https://a b/%"}, {12, "time", "done " + big}};
    r.clock = {{1, 638000000000000000ull}};
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    r.files = {{"data.dat", bytes}, {"prefs.json", "{\"a\": 1}\n"}};
    r.events = "10 key down Z\n12 key up Z\n";
    const std::string text = app::WriteDailyRecord(r);
    for (size_t pos = 0, end; pos < text.size(); pos = end + 1) {
        end = text.find('\n', pos);
        ASSERT_LT(end - pos, 1100u) << "a line the replay reader would refuse";
    }
    app::DailyRecord back;
    std::string error;
    ASSERT_TRUE(app::ReadDailyRecord(text, back, error)) << error;
    EXPECT_EQ(back.runArgs, r.runArgs);
    EXPECT_EQ(back.board, r.board);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.frameTimes, r.frameTimes);
    EXPECT_EQ(back.FrameCount(), 106u);
    ASSERT_EQ(back.answers.size(), 3u);
    EXPECT_EQ(back.answers[1].value, "https://a b/%");
    EXPECT_EQ(back.answers[2].value, "done " + big);
    EXPECT_EQ(back.answers[2].frame, 12u);
    EXPECT_EQ(back.clock, r.clock);
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[0].bytes, bytes);
    EXPECT_EQ(back.events, r.events);
    EXPECT_EQ(std::tie(back.loop, back.car, back.kills), std::tie(r.loop, r.car, r.kills));
}

}  // namespace
