/*
 * Runs the services together through one Services object, where a single Poll delivers the answers
 * of each service used here. Requests can be made from inside another service's callback, and
 * sign-in decides whether saved games and achievements accept them. Setting dataDir places the
 * services' files under one folder; default settings start signed out.
 */
#include "engine/services/services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/log.h"
#include "temp_dir.h"

using namespace engine::services;

namespace {

TEST(Services, PollDeliversEveryServiceAndFilesGoToTheDataFolder) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    ServicesSettings settings;
    settings.dataDir = dir.Path();
    settings.leaderboards.facts = {"steam", true};
    Services services(settings);

    std::vector<std::string> answers;
    // These callbacks hold answers and services by reference and run during the polls below, so
    // both must stay in scope until then.
    services.SignIn().Authenticate([&](bool ok, const std::string&) {
        answers.push_back("signed in");
        // Signed in now, so the saved game opens and the report counts.
        services.SavedGames().OpenWithAutomaticConflictResolution(
            "data.dat", [&](SavedGameStatus s, const SavedGameHandle& h) {
                answers.push_back(std::string("opened ") + std::string(ToString(s)));
                services.SavedGames().WriteAll(h, {1, 2, 3}, [&](SavedGameStatus, const SavedGameHandle&) {
                    answers.push_back("written");
                });
            });
        services.Achievements().ReportProgress("A", 100, [&](bool r) { answers.push_back(r ? "unlocked" : "no"); });
        EXPECT_TRUE(ok);
    });
    services.Leaderboards().FindOrCreateBoard("B", [&](bool ok) { answers.push_back(ok ? "board" : "no board"); });
    // The longest chain has three answers, each requested inside the one before: sign-in, open,
    // write. Four polls leave one to spare.
    for (int frame = 0; frame < 4; ++frame) services.Poll();
    // "board" was requested from outside and comes before the answers to the nested requests.
    // "written" is last because its request is made only once the open has answered.
    EXPECT_EQ(answers, (std::vector<std::string>{"signed in", "board", "opened success", "unlocked", "written"}));
    EXPECT_TRUE(std::filesystem::exists(dir.File("cloud/data.dat")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("achievements.json")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("leaderboards.json")));
    EXPECT_TRUE(services.LocalAchievementsStandIn().IsUnlocked("A"));
    engine::log::SetStderrEnabled(true);
}

TEST(Services, NotSignedInMeansNoCloudAndNoAchievements) {
    engine::log::SetStderrEnabled(false);
    Services services;  // in memory, signed out
    // Status starts at Success and reported at true, the opposite of what is expected, so both
    // callbacks must run for the checks to pass.
    SavedGameStatus status = SavedGameStatus::Success;
    bool reported = true;
    services.SavedGames().OpenWithAutomaticConflictResolution(
        "data.dat", [&](SavedGameStatus s, const SavedGameHandle&) { status = s; });
    services.Achievements().ReportProgress("A", 100, [&](bool ok) { reported = ok; });
    services.Poll();
    EXPECT_EQ(status, SavedGameStatus::NotSignedIn);
    EXPECT_FALSE(reported);
    engine::log::SetStderrEnabled(true);
}

}  // namespace
