// The daily challenge in the real game, with the world outside answered by
// the test (fake_daily_world.h): the day's name and seed from the internet
// date, every rule of a daily attempt, one posted score per day, the seed
// fixing a run's draws, the status line's queue, and the time document
// fetched for real from a loopback server.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "booted_game.h"
#include "engine/prefs/prefs.h"
#include "engine/time/random.h"
#include "fake_daily_world.h"
#include "local_http_server.h"
#include "player/progress/elite_object.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "train/run/daily_date.h"
#include "train/run/daily_status_line.h"
#include "train/run/train_manager.h"

namespace {

using train::run::DailyDateTime;
using train::run::TrainManager;
using Status = TrainManager::DailyStatusType;
using test_support::FakeDailyWorld;

// The seed is the month, day and year written one after the other without padding: 2026-12-01
// gives 12, 1, 2026 and so 1212026, and 2026-03-07 gives 372026. The board's name keeps its
// separators, so two days that share a seed still have different boards.
TEST(DailyDate, TheDayIsTheDateAsTheServiceWroteIt) {
    struct Case {
        const char* text;
        bool ok;
        const char* board;
        std::int32_t seed;
    };
    const Case cases[] = {
        {"2026-12-01T08:00:00Z", true, "DAILY_2026_12_1", 1212026},
        {"2026-03-07", true, "DAILY_2026_3_7", 372026},
        // An offset names the service's own day: never moved into another zone.
        {"2026-03-07T23:30:00.123456-05:00", true, "DAILY_2026_3_7", 372026},
        {"2026-12-01T00:10:00+09:00", true, "DAILY_2026_12_1", 1212026},
        {"2024-02-29 12:00", true, "DAILY_2024_2_29", 2292024},
        // The twelfth of January and the second of November share a seed.
        {"2026-01-12T00:00:00Z", true, "DAILY_2026_1_12", 1122026},
        {"2026-11-02T00:00:00Z", true, "DAILY_2026_11_2", 1122026},
        {"", false, "", 0},
        {"tomorrow", false, "", 0},
        {"2026-13-01", false, "", 0},
        {"2025-02-29", false, "", 0},
        {"2026-12-01T25:00:00Z", false, "", 0},
        {"2026-12-01T08:00:00Zjunk", false, "", 0},
        {"12/01/2026", false, "", 0},
    };
    for (const Case& c : cases) {
        DailyDateTime d;
        // A wrong verdict ends the whole test here, because the checks below would read a date
        // that was never filled in. For refused texts only the verdict counts.
        ASSERT_EQ(train::run::ParseDailyDateTime(c.text, d), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(train::run::DailyLeaderboardName(d), c.board) << c.text;
        EXPECT_EQ(train::run::DailySeed(d), c.seed) << c.text;
    }
    // Raising the seed wraps around instead of overflowing.
    EXPECT_EQ(train::run::NextDailySeed(INT32_MAX), INT32_MIN);
    // Past the wrap the seed climbs through the negative numbers one at a time, and -1 is followed
    // by 0 like any other step.
    EXPECT_EQ(train::run::NextDailySeed(-1), 0);
}

// Boots the real game once per test over a fake outside world. The tests change the fake's answers
// between calls and watch what the train manager makes of them.
class Daily : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(game_.Booted());
        train = TrainManager::Instance();
        player = player::progress::PlayerManager::Instance();
        ASSERT_NE(train, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(train->dailyItemObject, nullptr);
        game_.Step();
        // An attempt compares this preference with the day's board name. A value left by an
        // earlier test could turn an expected Started into FailedAlreadyDone.
        engine::Prefs::DeleteKey("last_daily_leaderboard_name");
    }

    // Fetches the day's information and waits for the fetch to end.
    void Fetch() {
        // The answer is only picked up as frames run, so this steps up to 60 of them. The
        // assertion below leaves just this helper, not the calling test, which is why callers
        // check the downloaded state themselves when they depend on it.
        train->FetchDailyV2Information();
        for (int i = 0; i < 60 && train->IsFetchingDailyV2Information(); ++i) game_.Step();
        ASSERT_FALSE(train->IsFetchingDailyV2Information());
    }
    // Can be called again while the item is still held, as after a refused attempt. A second copy
    // would make HoldsEntryItem stay true after a start had taken one.
    void GiveEntryItem() {
        if (!player->InventoryContainsItem(train->dailyItemObject)) player->InventoryAddItem(train->dailyItemObject);
    }
    bool HoldsEntryItem() const { return player->InventoryContainsItem(train->dailyItemObject); }
    void EndRun() { train->SetInTrain(false); }

    // The order of these members matters: the scope puts the fake in place before the game boots
    // and asks for its services, and since members are destroyed in reverse, the game is gone
    // before the scope and the fake are.
    FakeDailyWorld world;
    test_support::FakeDailyWorldScope scope_{world};
    test_support::BootedGame game_{"Main"};
    TrainManager* train = nullptr;
    player::progress::PlayerManager* player = nullptr;
};

TEST_F(Daily, AFetchNamesTheDayAndLoadsItsBoard) {
    Fetch();
    EXPECT_TRUE(train->HasDownloadedDailyV2Information());
    EXPECT_EQ(train->GetDailyV2LeaderboardName(), "DAILY_2026_12_1");
    EXPECT_EQ(train->GetDailyV2Seed(), 1212026);
    EXPECT_EQ(world.currentBoard, "DAILY_2026_12_1");
    EXPECT_EQ(train->GetDate(), "12/1");
    EXPECT_TRUE(train->DailyChallengeOpen());
    EXPECT_FALSE(train->IsContestToday());
    // No fetch lies between the two contest checks, so the contest must be looked up in the static
    // data at the moment of asking, not remembered from the fetch.
    world.staticData["event_contest_daily_leaderboard"] = "DAILY_2026_12_1";
    EXPECT_TRUE(train->IsContestToday());
}

TEST_F(Daily, EachFailureOfTheDaysInformationKeepsTheChallengeClosed) {
    struct Case {
        const char* what;
        std::function<void(FakeDailyWorld&)> spoil;
    };
    const Case cases[] = {
        {"another platform", [](FakeDailyWorld& w) { w.platform = "android"; }},
        {"no connection", [](FakeDailyWorld& w) { w.connected = false; }},
        {"offline static data", [](FakeDailyWorld& w) { w.offline = true; }},
        {"no time address", [](FakeDailyWorld& w) { w.staticData.erase("time_api_json_url"); }},
        {"no time field name", [](FakeDailyWorld& w) { w.staticData.erase("time_api_datetime_key"); }},
        {"the request fails", [](FakeDailyWorld& w) { w.timeState = FakeDailyWorld::RequestState::Failed; }},
        {"garbage", [](FakeDailyWorld& w) { w.timeAnswer = "<html>not json"; }},
        {"not an object", [](FakeDailyWorld& w) { w.timeAnswer = "[\"2026-12-01\"]"; }},
        {"the field missing", [](FakeDailyWorld& w) { w.timeAnswer = R"({"time":"2026-12-01"})"; }},
        {"the field no string", [](FakeDailyWorld& w) { w.timeAnswer = R"({"datetime":20261201})"; }},
        {"an unreadable date", [](FakeDailyWorld& w) { w.SetDate("the first of December"); }},
        {"nested too deep", [](FakeDailyWorld& w) {
             // The brackets balance, so this is valid JSON forty levels deep and not merely broken
             // text.
             w.timeAnswer = std::string(40, '[') + std::string(40, ']');
         }},
        {"an oversized document", [](FakeDailyWorld& w) {
             // The date in front is readable, so a reader that took any length would accept this.
             // The padding alone is 17 * 1024 = 17408 characters.
             w.timeAnswer = R"({"datetime":"2026-12-01","pad":")" + std::string(17 * 1024, 'x') + "\"}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fetch does nothing while a daily run is on, so a run left over from the case before
        // would keep this case from loading its information.
        EndRun();
        // Yesterday's information is in...
        world = FakeDailyWorld();
        world.SetDate("2026-11-30T23:59:00Z");
        Fetch();
        ASSERT_TRUE(train->HasDownloadedDailyV2Information());
        // ...and today's fetch fails: yesterday's name and seed are not used again.
        c.spoil(world);
        // The loaded board matches yesterday's name on purpose. If the failed fetch left the old
        // name behind, the board check would pass and the challenge would wrongly be open.
        world.currentBoard = "DAILY_2026_11_30";
        Fetch();
        EXPECT_FALSE(train->HasDownloadedDailyV2Information());
        EXPECT_FALSE(train->DailyChallengeOpen());
        EXPECT_EQ(train->GetDate(), "");
        GiveEntryItem();
        const Status s = train->AttemptStartDailyV2();
        // The platform and the connection are judged before the day's information. Those two cases
        // therefore report FailedSteam, although their fetch failed as well, and the others get as
        // far as FailedNetwork.
        if (world.platform != "steam" || !world.connected)
            EXPECT_EQ(s, Status::FailedSteam);
        else
            EXPECT_EQ(s, Status::FailedNetwork);
        // A refused attempt must not cost the player the entry item.
        EXPECT_TRUE(HoldsEntryItem());
        EXPECT_FALSE(train->DoingDailyV2());
    }
}

// Walks down the rules in order: entry item, platform and connection, the loaded board, then the
// day already played. Each step repairs the obstacle before it, so the status can only come from
// the next one.
TEST_F(Daily, AnAttemptReportsTheFirstRuleThatApplies) {
    Fetch();
    ASSERT_TRUE(train->HasDownloadedDailyV2Information());
    // Without the entry item: an ordinary run, nothing said.
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::NotAttempted);
    EXPECT_EQ(train->GetDailyStatusTerm(Status::NotAttempted), "");
    GiveEntryItem();
    world.platform = "android";
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::FailedSteam);
    world.platform = "steam";
    world.connected = false;
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::FailedSteam);
    world.connected = true;
    world.currentBoard = "DAILY_2026_11_30";  // the day's board did not load
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::FailedSteamLeaderboard);
    world.currentBoard = "DAILY_2026_12_1";
    engine::Prefs::SetString("last_daily_leaderboard_name", "DAILY_2026_12_1");
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::FailedAlreadyDone);
    EXPECT_TRUE(HoldsEntryItem());
    EXPECT_FALSE(train->DoingDailyV2());

    // Another day's name does not block the attempt. Starting writes today's name over it, so the
    // day is used up when the run begins and not when its score is posted.
    engine::Prefs::SetString("last_daily_leaderboard_name", "DAILY_2026_11_30");
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::Started);
    EXPECT_TRUE(train->DoingDailyV2());
    EXPECT_FALSE(HoldsEntryItem());
    EXPECT_EQ(engine::Prefs::GetString("last_daily_leaderboard_name"), "DAILY_2026_12_1");
    // While it is on, no new fetch starts and the day counts as done.
    EXPECT_TRUE(train->HasDoneDailyV2Today());
    const int requests = world.timeRequests;
    Fetch();
    EXPECT_EQ(world.timeRequests, requests);
}

TEST_F(Daily, ARunPostsItsScoreOncePerDay) {
    Fetch();
    GiveEntryItem();
    ASSERT_EQ(train->AttemptStartDailyV2(), Status::Started);
    for (int i = 0; i < 3; ++i) train->IncrementKills();
    bool confirmed = false;
    train->SubmitDailyScore(train->GetKills(), [&] { confirmed = true; });
    // The first submission is still unconfirmed here, so the guard against a second post has to be
    // set on submitting, not on confirmation.
    train->SubmitDailyScore(train->GetKills(), [&] { confirmed = true; });
    EXPECT_EQ(world.submitted, 1);
    EXPECT_EQ(world.lastScore, 3);
    ASSERT_TRUE(world.confirm);
    // The fake keeps the confirmation until the test calls it, in place of the service's answer.
    // The callback given to SubmitDailyScore has to run from there.
    world.confirm();
    EXPECT_TRUE(confirmed);
    // The run ends; a second daily run on the same day is refused and keeps the item.
    EndRun();
    EXPECT_FALSE(train->DoingDailyV2());
    GiveEntryItem();
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::FailedAlreadyDone);
    EXPECT_TRUE(HoldsEntryItem());
    train->SubmitDailyScore(5, nullptr);  // no daily run: nothing posted
    EXPECT_EQ(world.submitted, 1);
    // The next day opens again.
    world.SetDate("2026-12-02T00:00:01Z");
    Fetch();
    // No item is given here: the one kept by the refused attempt above pays for this start.
    EXPECT_EQ(train->AttemptStartDailyV2(), Status::Started);
}

// Plays six rounds of draws with a given seed and notes each result as text, so that two runs can
// be compared as lists. The run's fields are set by hand, which skips the fetch and the entry item
// and allows any seed.
TEST_F(Daily, TheDaysSeedFixesEveryDrawOfTheRun) {
    // The run's draws, whatever state the shared generator was in before.
    auto draws = [&](std::int32_t seed, std::uint32_t scramble) {
        engine::Random::Shared().InitState(scramble);
        train->dailyV2Run = true;
        train->dailyV2Seed = seed;
        train->inTrain = true;
        train->loop = 2;
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i) {
            // Seeding comes first in each round; without it the draws below would go on from the
            // scrambled generator and differ between calls.
            train->SetDailyV2Seed();
            out.push_back(std::to_string(train->Draw(0, 1000)));
            const engine::Template* enemy = train->GetRandomEnemyPrefab();
            // A draw that yields nothing still takes its place in the list, so a missing template
            // counts as a difference too.
            out.push_back(enemy ? enemy->name() : "-");
            const engine::Template* npc = train->GetRandomNPCPrefab();
            out.push_back(npc ? npc->name() : "-");
            for (const auto* elite : train->GetEliteLoadout(false)) out.push_back(elite->Name());
        }
        train->SetInTrain(false);
        return out;
    };
    // Same seed, but the shared generator starts from two unrelated states, 1 and 987654. Equal
    // lists mean nothing of that state leaks into the run.
    const auto a = draws(1212026, 1), b = draws(1212026, 987654);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, draws(1222026, 1));  // the next day draws otherwise
    // Seeded draws near the top of the range wrap instead of overflowing.
    const auto top = draws(INT32_MAX - 2, 5);
    // The start is two below the top, fewer steps than there are rounds, so a seed raised by one
    // per round passes INT32_MAX and goes on from INT32_MIN. Both runs must agree across that
    // point.
    EXPECT_EQ(top, draws(INT32_MAX - 2, 6));
}

// Keeps the terms in the order they arrive instead of drawing them. The train manager is handed a
// plain pointer to it, so a test disconnects it before it goes out of scope.
class RecordingStatusLine : public train::run::DailyStatusLine {
public:
    void DisplayStatus(const std::string& term) override { shown.push_back(term); }
    std::vector<std::string> shown;
};

TEST_F(Daily, AStatusTermWaitsOneFrameForAStatusLine) {
    RecordingStatusLine line;
    // The game's own status line may have connected itself by now, and a connected line would take
    // the term at once instead of letting it wait.
    train->ConnectDailyStatusController(nullptr);
    train->DisplayDailyStatus("daily_status_started");
    train->ConnectDailyStatusController(&line);  // connects before the next frame
    game_.Step();
    EXPECT_EQ(line.shown, std::vector<std::string>{"daily_status_started"});
    // One more frame shows that the waiting term was delivered once and then forgotten.
    game_.Step();
    EXPECT_EQ(line.shown.size(), 1u);

    train->ConnectDailyStatusController(nullptr);
    train->DisplayDailyStatus("daily_status_fail_repeat");
    // The first frame is the one the term may wait for; by the end of the second it is gone, so
    // the line connected next receives nothing and its count stays at 1.
    game_.Step(2);  // nobody came: the term is dropped
    train->ConnectDailyStatusController(&line);
    game_.Step();
    EXPECT_EQ(line.shown.size(), 1u);
    // A connected line shows a term at once.
    train->DisplayDailyStatus("daily_status_submitted");
    EXPECT_EQ(line.shown.back(), "daily_status_submitted");
    // The line is a local and dies before the fixture's game does, so the manager must let go of
    // it here.
    train->ConnectDailyStatusController(nullptr);
}

TEST_F(Daily, AStartedRunShowsItsStatusAndDrawsTheWholePool) {
    Fetch();
    GiveEntryItem();
    RecordingStatusLine line;
    train->ConnectDailyStatusController(&line);
    // Entering the train makes the daily attempt by itself, so nothing here calls
    // AttemptStartDailyV2 directly.
    train->SetInTrain(true);
    EXPECT_TRUE(train->DoingDailyV2());
    EXPECT_EQ(line.shown, std::vector<std::string>{train->dailyStatusSuccessfulTerm});
    // The check above compares the term with itself and would also pass for an empty one.
    EXPECT_FALSE(train->dailyStatusSuccessfulTerm.empty());
    size_t all = 0;
    // Empty slots in the trinket list are not counted, since the pool is expected to hold only
    // real trinkets.
    for (const auto* t : train->trinkets) all += t != nullptr;
    EXPECT_EQ(train->trinketPool.size(), all);  // locked trinkets too
    train->SetInTrain(false);
    EXPECT_FALSE(train->DoingDailyV2());
    train->ConnectDailyStatusController(nullptr);
}

// The time document fetched for real, from a server on this machine; the
// platform and the static data answered by the test.
class LoopbackWorld : public FakeDailyWorld {
public:
    // Start, poll and release go to the game's own services together, because they handle one and
    // the same request. Everything else is still answered by the fake.
    void StartTimeRequest(const std::string& url) override { train::run::GameDailyServices().StartTimeRequest(url); }
    RequestState PollTimeRequest(std::string& out) override {
        return train::run::GameDailyServices().PollTimeRequest(out);
    }
    void ReleaseTimeRequest() override { train::run::GameDailyServices().ReleaseTimeRequest(); }
};

TEST(DailyTimeService, TheTimeDocumentOverARealConnection) {
    testing_support::LocalHttpServer server;
    // Half a second before midnight, with a fraction and an offset: the day must stay the first,
    // neither rounded up nor moved.
    server.Route("/good", testing_support::Ok(R"({"utc_datetime":"2026-12-01T23:59:59.5+00:00","x":1})"));
    server.Route("/garbage", testing_support::Ok("\x01\x02 not json"));
    server.Route("/oversized", testing_support::Ok(R"({"utc_datetime":"2026-12-01","pad":")" +
                                                   std::string(20 * 1024, 'p') + "\"}"));
    testing_support::HttpRoute slow = testing_support::Ok(R"({"utc_datetime":"2026-12-02"})");
    // The answer takes many frames to come, so the fetch has to stay under way through polls that
    // bring nothing yet.
    slow.delaySeconds = 0.4;
    server.Route("/slow", slow);
    testing_support::RefusingPort refusing;

    LoopbackWorld world;
    world.staticData["time_api_datetime_key"] = "utc_datetime";
    test_support::FakeDailyWorldScope scope(world);
    test_support::BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    TrainManager* train = TrainManager::Instance();
    ASSERT_NE(train, nullptr);

    struct Case {
        std::string url;
        bool downloaded;
        const char* board;
    };
    // Good and bad addresses alternate in one running game, so each failure must also clear the
    // board name the success before it left.
    const Case cases[] = {
        {server.Url("/good"), true, "DAILY_2026_12_1"},
        {server.Url("/garbage"), false, ""},
        {server.Url("/oversized"), false, ""},
        {server.Url("/slow"), true, "DAILY_2026_12_2"},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/now", false, ""},
        // Plain http to anywhere but this machine is never requested.
        {"http://time.invalid/now", false, ""},
        {"ftp://127.0.0.1/now", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        world.staticData["time_api_json_url"] = c.url;
        train->FetchDailyV2Information();
        // A real connection takes real time, so the limit is 15 seconds on the clock and not a
        // number of frames as in the fixture's Fetch. The steady clock is not disturbed when the
        // system time is set.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (train->IsFetchingDailyV2Information() && std::chrono::steady_clock::now() < until) {
            game.Step();
            // Headless frames can run much faster than the server answers; the short sleep keeps
            // the loop from spinning and leaves time for the server.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(train->IsFetchingDailyV2Information());
        EXPECT_EQ(train->HasDownloadedDailyV2Information(), c.downloaded);
        EXPECT_EQ(train->GetDailyV2LeaderboardName(), c.board);
    }
}

}  // namespace
