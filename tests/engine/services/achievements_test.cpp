/*
 * Checks the local achievements store: reports are queued, then answered and saved when Poll runs.
 * Several tests build a second instance on the same file to see what was really stored. Others
 * make writes fail, cut the file short or refuse reports, and check that the record stays as it
 * should.
 */
#include "engine/services/achievements.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "temp_dir.h"

using namespace engine::services;

namespace {

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }
    // Builds the same path on every call, so two instances made from it share one file.
    LocalAchievementsSettings settings() const {
        LocalAchievementsSettings s;
        s.filePath = dir.File("achievements.json");
        return s;
    }
    test_support::TempDir dir;
};

TEST_F(AchievementsTest, ProgressIsAnsweredLaterAndPersistsAcrossInstances) {
    {
        LocalAchievements achievements(settings());
        std::vector<bool> answers;
        achievements.ReportProgress("CgkI_game_beat", 100, [&](bool ok) { answers.push_back(ok); });
        achievements.ReportProgress("CgkI_half", 50, [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());
        // Until Poll runs, neither the answer nor the new progress can be seen.
        EXPECT_FALSE(achievements.IsUnlocked("CgkI_game_beat"));
        achievements.Poll();
        EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    }
    // The first instance is gone by now, so these values can only come from the file.
    LocalAchievements reopened(settings());
    EXPECT_TRUE(reopened.IsUnlocked("CgkI_game_beat"));
    EXPECT_DOUBLE_EQ(reopened.Progress("CgkI_half"), 50);
    EXPECT_FALSE(reopened.IsUnlocked("CgkI_half"));
}

TEST_F(AchievementsTest, RepeatsAndLowerProgressKeepTheBestAndDoNotRewrite) {
    LocalAchievements achievements(settings());
    achievements.ReportProgress("A", 100, nullptr);
    achievements.Poll();
    const auto before = engine::files::ReadText(settings().filePath);
    // A write now would fail: proves the repeats below do not write at all.
    engine::files::SetFailWriteAfterBytesForTests(0);
    bool answered = false;
    // The best value stays 100, so there is nothing to save, yet the caller is still told true.
    // The flag starts false, so a missing answer fails the test as well.
    achievements.ReportProgress("A", 100, [&](bool ok) { answered = ok; });
    // A report may come without a callback, and 20 must not replace 100.
    achievements.ReportProgress("A", 20, nullptr);
    achievements.Poll();
    engine::files::SetFailWriteAfterBytesForTests(-1);
    EXPECT_TRUE(answered);
    EXPECT_DOUBLE_EQ(achievements.Progress("A"), 100);
    EXPECT_EQ(engine::files::ReadText(settings().filePath), before);
}

TEST_F(AchievementsTest, FailuresAnswerFalseAndRecordNothing) {
    bool signedIn = false;
    LocalAchievements achievements(settings(), [&] { return signedIn; });
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };
    achievements.ReportProgress("A", 100, record);  // not signed in
    signedIn = true;
    achievements.ReportProgress("", 100, record);                                            // no id
    // NaN compares false with every number, so a range check made of plain comparisons can miss
    // it.
    achievements.ReportProgress("B", std::numeric_limits<double>::quiet_NaN(), record);  // no progress
    achievements.Settings().failReports = true;
    achievements.ReportProgress("C", 100, record);  // injected
    achievements.Poll();
    // A refused report is still answered, once and in the order of the calls; the lines below
    // check that it leaves no entry and creates no file.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(achievements.All().empty());
    EXPECT_FALSE(engine::files::Exists(settings().filePath));
}

TEST_F(AchievementsTest, DamagedFileIsKeptAsideAndTheRecordStartsEmpty) {
    // The JSON stops before its closing braces, like a file whose writing was cut off.
    engine::files::WriteAtomic(settings().filePath, std::string_view("{\"progress\": {\"A\": 10"));
    // Has to come before the instance, since the constructor reads the file and logs the damage.
    engine::LogCapture log;
    LocalAchievements achievements(settings());
    EXPECT_TRUE(achievements.All().empty());
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_TRUE(engine::files::Exists(settings().filePath + ".damaged"));
    achievements.ReportProgress("B", 100, nullptr);
    achievements.Poll();
    // A new instance reads B back, so saving works again after the damaged file was moved aside.
    EXPECT_TRUE(LocalAchievements(settings()).IsUnlocked("B"));
}

TEST_F(AchievementsTest, ScreenHookCallsTheHandlerOrLogs) {
    LocalAchievements achievements(settings());
    engine::LogCapture log;
    // With no handler set the call just logs; once one is set, the handler is called.
    achievements.ShowAchievementsUI();
    EXPECT_TRUE(log.Contains("achievements screen"));
    int shown = 0;
    achievements.SetShowUIHandler([&] { ++shown; });
    achievements.ShowAchievementsUI();
    EXPECT_EQ(shown, 1);
}

}  // namespace
