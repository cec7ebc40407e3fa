/*
 * Checks the local leaderboards through two routes: PostScoreNow and View, which act at once, and
 * FindOrCreateBoard, SubmitScore and FetchEntries, whose callbacks run during Poll. Tests that use
 * the fixture's settings() keep their boards in one JSON file inside a temporary folder, so a
 * second instance built from the same settings loads what the first one saved. Rows are mostly
 * compared as "rank:name" strings, which checks order and rank together. Other cases cover refused
 * requests, injected failures and a damaged file.
 */
#include "engine/services/leaderboards.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "temp_dir.h"

using namespace engine::services;

namespace {

constexpr const char* kBoard = "DAILY_2024_3_7";

class LeaderboardsTest : public ::testing::Test {
protected:
    // The switch belongs to the process and not to this fixture, so TearDown has to turn it back
    // on for whichever test runs next. GoogleTest calls TearDown even after a failed ASSERT in the
    // body.
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }
    // Calls within one test return the same file path, so two instances built from this share
    // their saved boards.
    LocalLeaderboardsSettings settings() const {
        LocalLeaderboardsSettings s;
        s.filePath = dir.File("leaderboards.json");
        s.facts = {"steam", true};
        s.playerName = "me";
        s.friends = {"bea", "kai"};
        return s;
    }
    // Ten players scoring 100, 90, ... 10 ("p1" best), no "me" yet.
    static void fill(LocalLeaderboards& boards) {
        // The formula makes the number in the name equal the rank: p3 gets 110 - 30 = 80 and is
        // third.
        for (int i = 1; i <= 10; ++i) boards.PostScoreNow(kBoard, "p" + std::to_string(i), 110 - 10 * i);
    }
    // Joins rank and name, as in "4:p4". Scores and the you flag are left out, so tests that care
    // about those compare whole entries.
    static std::vector<std::string> names(const std::vector<LeaderboardEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(std::to_string(e.rank) + ":" + e.username);
        return out;
    }
    // GoogleTest builds a new fixture for each test, so no test starts with another one's file. As
    // a member the folder also outlives the boards declared in a test body.
    test_support::TempDir dir;
};

TEST_F(LeaderboardsTest, ViewsAreSortedBestFirstWithBoardRanks) {
    LocalLeaderboards boards(settings());
    fill(boards);
    using V = std::vector<std::string>;
    EXPECT_EQ(names(boards.View(kBoard, LeaderboardView::Global, 5)), (V{"1:p1", "2:p2", "3:p3", "4:p4", "5:p5"}));
    EXPECT_TRUE(boards.View(kBoard, LeaderboardView::NearYou, 5).empty()) << "no entry of the player yet";

    struct Case {
        int myScore;
        V nearYou;
    };
    // Five rows are asked for, with the player in the middle where possible. A score of 55 falls
    // between p5 (60) and p6 (50), giving rank 6 and ranks 4 to 8. A score of 200 is rank 1, where
    // a centred window would start at rank -1, so it moves to 1 to 5. A score of 1 is rank 11, and
    // 9 to 13 moves back to 7 to 11.
    for (const Case& c : std::initializer_list<Case>{
             {200, {"1:me", "2:p1", "3:p2", "4:p3", "5:p4"}},   // at the top: window slides down
             {55, {"4:p4", "5:p5", "6:me", "7:p6", "8:p7"}},    // middle: two above, two below
             {1, {"7:p7", "8:p8", "9:p9", "10:p10", "11:me"}},  // at the bottom: window slides up
         }) {
        // No filePath is set, so each case starts from an empty board. With the shared path, a
        // score of "me" from an earlier case could be loaded again and win as the best.
        LocalLeaderboardsSettings inMemory;
        inMemory.facts = {"steam", true};
        inMemory.playerName = "me";
        LocalLeaderboards board(inMemory);
        fill(board);
        board.PostScoreNow(kBoard, "me", c.myScore);
        SCOPED_TRACE(c.myScore);
        const auto near = board.View(kBoard, LeaderboardView::NearYou, 5);
        EXPECT_EQ(names(near), c.nearYou);
        for (const auto& e : near) EXPECT_EQ(e.you, e.username == "me");
    }
}

TEST_F(LeaderboardsTest, FriendsViewAndBestScoreWithEarlierPostWinningTies) {
    LocalLeaderboards boards(settings());
    boards.PostScoreNow(kBoard, "kai", 30);
    boards.PostScoreNow(kBoard, "stranger", 40);
    boards.PostScoreNow(kBoard, "bea", 30);  // ties with kai, posted later
    boards.PostScoreNow(kBoard, "me", 12);
    boards.PostScoreNow(kBoard, "me", 8);  // lower: the best stays
    // The stranger's 40 is first on the whole board. The friends view drops that row but keeps the
    // board ranks, so its first row is rank 2.
    EXPECT_EQ(names(boards.View(kBoard, LeaderboardView::Friends, 5)),
              (std::vector<std::string>{"2:kai", "3:bea", "4:me"}));
    // The player is last among the friends. The score of 12 shows that the later 8 was discarded
    // and did not replace it.
    const auto mine = boards.View(kBoard, LeaderboardView::Friends, 5).back();
    EXPECT_EQ(mine, (LeaderboardEntry{4, "me", true, 12}));
    boards.PostScoreNow(kBoard, "me", 50);  // higher: moves up
    EXPECT_EQ(names(boards.View(kBoard, LeaderboardView::Global, 2)), (std::vector<std::string>{"1:me", "2:stranger"}));
}

TEST_F(LeaderboardsTest, SubmitAndFetchAnswerLaterAndPersist) {
    {
        LocalLeaderboards boards(settings());
        std::vector<std::string> events;
        boards.FindOrCreateBoard(kBoard, [&](bool ok) { events.push_back(ok ? "board" : "board failed"); });
        boards.SubmitScore(kBoard, 17, [&](bool ok) { events.push_back(ok ? "posted" : "post failed"); });
        // The callback writes here by reference during Poll, so this must still be in scope when
        // Poll is called.
        std::vector<LeaderboardEntry> fetched;
        boards.FetchEntries(kBoard, LeaderboardView::Global, 5, [&](bool ok, const std::vector<LeaderboardEntry>& e) {
            events.push_back(ok ? "fetched" : "fetch failed");
            fetched = e;
        });
        // The submit and the fetch are issued before the board's answer has arrived. Nothing
        // answers until Poll, and then one Poll answers all three in the order they were
        // requested.
        EXPECT_TRUE(events.empty());
        boards.Poll();
        EXPECT_EQ(events, (std::vector<std::string>{"board", "posted", "fetched"}));
        EXPECT_EQ(fetched, (std::vector<LeaderboardEntry>{{1, "me", true, 17}}));
    }
    // The first instance has been destroyed by the end of the block above, so these rows can only
    // come from the file.
    LocalLeaderboards reopened(settings());
    EXPECT_TRUE(reopened.HasBoard(kBoard));
    EXPECT_EQ(reopened.View(kBoard, LeaderboardView::Global, 5), (std::vector<LeaderboardEntry>{{1, "me", true, 17}}));
}

TEST_F(LeaderboardsTest, DisconnectedUnknownBoardsAndInjectedFailuresFail) {
    EXPECT_TRUE(LocalLeaderboards().Facts().connected) << "the local boards are reachable by default";
    LocalLeaderboardsSettings disconnected;
    disconnected.facts = {"local", false};
    LocalLeaderboards offline(disconnected);
    // Collects three refusals from two instances: the disconnected board request, the submit to an
    // unknown board and the submit with failSubmit set.
    std::vector<bool> answers;
    offline.FindOrCreateBoard(kBoard, [&](bool ok) { answers.push_back(ok); });
    offline.Poll();
    EXPECT_FALSE(offline.HasBoard(kBoard));

    LocalLeaderboards boards(settings());
    boards.SubmitScore("NO_SUCH_BOARD", 5, [&](bool ok) { answers.push_back(ok); });
    // PostScoreNow makes the board itself, so no FindOrCreateBoard is needed first.
    boards.PostScoreNow(kBoard, "p1", 3);
    boards.Settings().failFetch = true;
    // Becomes false only if the callback ran, reported failure and passed an empty list.
    bool fetchOk = true;
    boards.FetchEntries(kBoard, LeaderboardView::Global, 5,
                        [&](bool ok, const std::vector<LeaderboardEntry>& e) { fetchOk = ok || !e.empty(); });
    boards.Settings().failSubmit = true;
    boards.SubmitScore(kBoard, 5, [&](bool ok) { answers.push_back(ok); });
    boards.Poll();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(fetchOk);
    // View does not go through the fetch, so failFetch leaves it working. The single row is p1,
    // which shows that the failed submit stored nothing.
    EXPECT_EQ(boards.View(kBoard, LeaderboardView::Global, 5).size(), 1u);
}

TEST_F(LeaderboardsTest, DamagedFileIsKeptAsideAndBadRowsAreSkipped) {
    const std::string path = settings().filePath;
    // The middle row has a number as user and text as value. It is dropped alone: the rows on both
    // sides of it survive and are sorted, 9 before 3.
    engine::files::WriteAtomic(path, std::string_view(
        R"({"boards":{"B":[{"user":"a","value":3},{"user":5,"value":"x"},{"user":"b","value":9}]}})"));
    LocalLeaderboards boards(settings());
    EXPECT_EQ(names(boards.View("B", LeaderboardView::Global, 5)), (std::vector<std::string>{"1:b", "2:a"}));

    // Text that does not parse at all costs the whole file: the new instance starts without board
    // "B", and a file with the added ".damaged" suffix remains.
    engine::files::WriteAtomic(path, std::string_view("not json"));
    LocalLeaderboards fresh(settings());
    EXPECT_FALSE(fresh.HasBoard("B"));
    EXPECT_TRUE(engine::files::Exists(path + ".damaged"));
}

}  // namespace
