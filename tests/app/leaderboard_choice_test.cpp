// Which leaderboards the host uses: the command line's server, else game
// data's, else the data folder's; only https or this machine's addresses.
#include <gtest/gtest.h>

#include "app/host/game_host.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "temp_dir.h"

namespace {

TEST(LeaderboardChoice, CommandLineThenGameDataAndOnlySafeAddresses) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir gameData;
    const struct {
        const char* requested;
        const char* inGameData;
        const char* chosen;
    } cases[] = {
        {"", "", ""},
        {"http://127.0.0.1:8765", "", "http://127.0.0.1:8765"},
        {"", "https://boards.example.org/sprout", "https://boards.example.org/sprout"},
        {"http://[::1]:9000", "https://boards.example.org", "http://[::1]:9000"},
        {"http://boards.example.org", "", ""},  // plain http off this machine
        {"", "http://10.1.2.3/", ""},
        {"file:///tmp/boards", "", ""},
    };
    for (const auto& c : cases) {
        // Rewritten for every row, so the choice has to come from the file as it is now.
        engine::files::WriteAtomic(gameData.File("game.json"),
                                   std::string(R"({"firstScene":"X","leaderboardUrl":")") + c.inGameData + "\"}");
        EXPECT_EQ(app::ChooseLeaderboardUrl(c.requested, gameData.Path()), c.chosen) << c.requested << " / " << c.inGameData;
    }
    // A number where a string belongs counts as no address at all.
    engine::files::WriteAtomic(gameData.File("game.json"), std::string_view(R"({"leaderboardUrl": 5})"));
    EXPECT_EQ(app::ChooseLeaderboardUrl("", gameData.Path()), "");

    app::HostOptions o;
    std::string error;
    EXPECT_TRUE(app::ParseOptions({"--leaderboard", "https://b.example.org", "--version"}, o, error)) << error;
    EXPECT_EQ(o.leaderboardUrl, "https://b.example.org");
    EXPECT_TRUE(o.version);
    app::HostOptions p;
    // The flag needs a value after it; as the last argument it is an error.
    EXPECT_FALSE(app::ParseOptions({"--leaderboard"}, p, error));
    engine::log::SetStderrEnabled(true);
}

// Boots once with the local boards and once with a server, and looks at which backend the services
// hold. The host lives inside the loop body, so the first is destroyed before the second boots,
// and Current() is asked again after each boot.
TEST(LeaderboardChoice, TheBootedGameTalksToTheChosenServer) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir data;
    for (const bool remote : {false, true}) {
        app::HostOptions o;
        o.headless = true;
        o.frames = 2;
        o.scene = "RuntimeDemo";
        o.gameData = "data";
        o.dataDir = data.Path();
        // Nothing listens there: the game only has to pick the server's boards.
        if (remote) o.leaderboardUrl = "http://127.0.0.1:9";
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        auto* services = engine::services::Services::Current();
        ASSERT_NE(services, nullptr);
        EXPECT_EQ(services->HttpLeaderboardsBackend() != nullptr, remote);
        // Asked before the first frame: the server's boards must not claim a connection they have
        // not made yet.
        EXPECT_EQ(services->Leaderboards().Facts().connected, !remote) << "the local boards are always reachable";
        // Both rounds also play their two frames, so an unreachable server must not keep the game
        // from running.
        host.Run();
    }
    engine::log::SetStderrEnabled(true);
}

}  // namespace
