// The leaderboard facade over the local service, and user names made plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/booted_game.h"
#include "engine/base/utf8.h"
#include "engine/services/services.h"
#include "platform/sdk/sdk_manager.h"
#include "platform/sdk/user_name.h"

namespace platform::sdk::test {
namespace {

// Appends whole pieces, so a multi-byte character stays intact in each copy. A count of 0 gives an
// empty string.
std::string Repeat(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Some literals are split or given a length on purpose. A hex escape takes in each hex digit that
// follows, so "\xAE" must be closed before "evil", and a plain literal would end at the NUL inside
// "ab\0cd". Of the terminal sequence just the escape byte is dropped, which leaves "[31m" as
// ordinary letters.
TEST(PlainUserName, HostileNamesBecomeShortPlainText) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
    struct Case {
        const char* what;
        std::string raw;
        std::string plain;
    } cases[] = {
        {"ordinary", "Gorbel", "Gorbel"},
        {"markup stays as letters", "<color=red>x</color>", "<color=red>x</color>"},
        {"controls dropped", std::string("a\nb\tc\x1b[31m\x7f") + "\xC2\x85" + "d", "abc[31md"},
        {"a NUL inside", std::string("ab\0cd", 5), "abcd"},
        {"direction overrides dropped", "\xE2\x80\xAE" "evil\xE2\x81\xA6!", "evil!"},
        {"40 emoji keep 32", Repeat(emoji, 40), Repeat(emoji, 32)},
        {"cut counts characters, not bytes", Repeat("\xE3\x81\x82", 33), Repeat("\xE3\x81\x82", 32)},
        {"ill-formed bytes become U+FFFD (an encoded surrogate is three)", "a\xFF\xC3(b\xED\xA0\x80",
         "a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"truncated sequence at the end", "ok\xF0\x9F\x98", "ok\xEF\xBF\xBD"},
        {"only controls", "\r\n\x01", ""},
    };
    for (const Case& c : cases) {
        const std::string got = PlainUserName(c.raw);
        EXPECT_EQ(got, c.plain) << c.what;
        // Checked apart from the exact text, so a wrong expectation in the table cannot let
        // ill-formed output through.
        EXPECT_TRUE(engine::utf8::IsValid(got)) << c.what;
        // The limit is in characters: the 32 emoji that are kept take 128 bytes.
        EXPECT_LE(engine::utf8::Length(got), kMaxUserNameLength) << c.what;
    }
}

struct SdkTest : ::testing::Test {
    test_support::BootedGame game{"Main"};
    engine::services::LocalLeaderboards& Local() {
        return engine::services::Services::Current()->LocalLeaderboardsStandIn();
    }
    SDKManager& Sdk() { return *SDKManager::Instance(); }
    // Writes both facts on each call, so leaving out the name sets it back to "local".
    void SetConnected(bool connected, std::string name = "local") {
        Local().Settings().facts.connected = connected;
        Local().Settings().facts.platformName = std::move(name);
    }
    // A fatal failure here makes gtest skip the test body, so the tests may use Sdk() without
    // checking it. Connection and fetch settings start from a working service.
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        ASSERT_NE(SDKManager::Instance(), nullptr) << "the managers' scene places the facade";
        SetConnected(true);
        Local().Settings().failFetch = false;
    }
};

// The service is named "local" while connected, yet the facade says "steam": the connection
// decides, and the service's own name shows through when it is down.
TEST_F(SdkTest, ReportsSteamExactlyWhileConnected) {
    EXPECT_EQ(Sdk().GetPlatform(), "steam");
    EXPECT_TRUE(Sdk().ConnectedToPlatform());
    SetConnected(false, "mobile");
    EXPECT_EQ(Sdk().GetPlatform(), "mobile");
    EXPECT_FALSE(Sdk().ConnectedToPlatform());
    SetConnected(false, "steam");  // a service that calls itself steam but is down still closes the daily
    EXPECT_FALSE(Sdk().ConnectedToPlatform());
}

TEST_F(SdkTest, RefreshNamesTheBoardOnlyOnceTheServiceHasIt) {
    Sdk().RefreshLeaderboard("DAILY_2026_12_1");
    EXPECT_EQ(Sdk().GetCurrentLeaderboardName(), "") << "the answer comes later";
    game.Step(3);
    EXPECT_EQ(Sdk().GetCurrentLeaderboardName(), "DAILY_2026_12_1");

    // A newer request wins even when the older answer arrives after it was asked.
    Sdk().RefreshLeaderboard("DAILY_2026_12_2");
    // Both requests are made before a frame runs, so two answers are pending and the board must be
    // that of the later request.
    Sdk().RefreshLeaderboard("DAILY_2026_12_3");
    game.Step(3);
    EXPECT_EQ(Sdk().GetCurrentLeaderboardName(), "DAILY_2026_12_3");

    SetConnected(false);
    Sdk().RefreshLeaderboard("DAILY_2026_12_4");
    game.Step(3);
    EXPECT_EQ(Sdk().GetCurrentLeaderboardName(), "DAILY_2026_12_3") << "a failed lookup keeps the last board";
}

TEST_F(SdkTest, FetchDeliversPlainNamesAndTheEventsTellTheOutcome) {
    Sdk().RefreshLeaderboard("DAILY_2026_3_7");
    game.Step(3);
    // The newline is dropped and the markup stays, which makes 11 characters. The limit of 32 then
    // leaves room for 21 of the 40 x's, as expected below.
    Local().PostScoreNow("DAILY_2026_3_7", "<b>bold</b>\n" + Repeat("x", 40), 9);
    Local().PostScoreNow("DAILY_2026_3_7", "plain", 4);
    int downloaded = 0, failed = 0, submitted = 0;
    Sdk().OnLeaderboardDownloaded.Add([&] { ++downloaded; });
    Sdk().OnLeaderboardDownloadFailure.Add([&] { ++failed; });
    Sdk().OnSubmittedScore.Add([&] { ++submitted; });

    Sdk().FetchCurrentLeaderboardEntries(LeaderboardSortingType::Global, 5);
    game.Step(3);
    ASSERT_EQ(downloaded, 1);
    const auto& entries = Sdk().GetCurrentLeaderboardEntries();
    // Five entries were asked for but the board holds two; a short board is delivered as it is.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rank, 1);
    EXPECT_EQ(entries[0].username, "<b>bold</b>" + Repeat("x", 21));
    EXPECT_EQ(entries[0].value, 9);
    EXPECT_EQ(entries[1].username, "plain");

    // Only the last of two fetches answers; the first one's answer is stale.
    Sdk().FetchCurrentLeaderboardEntries(LeaderboardSortingType::Friends, 5);
    // The two requests differ in size so the answer can be told apart: one entry can come from
    // this request, and the download event rises by one, not two.
    Sdk().FetchCurrentLeaderboardEntries(LeaderboardSortingType::Global, 1);
    game.Step(3);
    EXPECT_EQ(downloaded, 2);
    EXPECT_EQ(Sdk().GetCurrentLeaderboardEntries().size(), 1u);

    Sdk().SubmitScore(12);
    game.Step(3);
    EXPECT_EQ(submitted, 1);
    // 12 beats the 9 posted earlier and so leads the board. The view is read from the service
    // itself, because the facade's entries still come from the last fetch.
    EXPECT_EQ(Local().View("DAILY_2026_3_7", engine::services::LeaderboardView::Global, 1).at(0).value, 12);

    Local().Settings().failFetch = true;
    Sdk().FetchCurrentLeaderboardEntries(LeaderboardSortingType::NearYou, 5);
    game.Step(3);
    EXPECT_EQ(failed, 1);
    // A failed fetch empties the entries, unlike a failed refresh, which keeps the board's name.
    EXPECT_TRUE(Sdk().GetCurrentLeaderboardEntries().empty());
}

}  // namespace
}  // namespace platform::sdk::test
