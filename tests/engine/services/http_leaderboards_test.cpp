/*
 * Tests the leaderboard client over real HTTP, first against a local server with canned answers,
 * then against the project's own server run as a child process. Calls return at once and their
 * callbacks run later from polling, so each test starts requests and polls until a counter shows
 * that the answers are in. A client counts as connected once the hello route has answered, and
 * tests that send scores wait for that first. What the client sent is recorded by route and
 * compared field by field.
 */
#include "engine/services/http_leaderboards.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/net/web_client.h"
#include "engine/services/services.h"
#include "local_http_server.h"
#include "temp_dir.h"

using namespace engine::services;
using testing_support::HttpRequestSeen;
using testing_support::LocalHttpServer;
using testing_support::Ok;
using testing_support::Reply;
using testing_support::Responder;

namespace {

// The game version here matches the one in settings().
constexpr const char* kHello = R"({"protocol":1,"gameVersion":"1.2.3"})";

// One WebClient is shared by the boards of a test. The server's responders write to sent while the
// test reads it, so both sides go through mutex.
class HttpLeaderboardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        server.Route("/v1/hello", Ok(kHello));
    }
    void TearDown() override { engine::log::SetStderrEnabled(true); }

    // A fresh copy on each call, so a test can change single fields. The id file stays the same,
    // so two instances made from it are the same player.
    HttpLeaderboardsSettings settings() const {
        HttpLeaderboardsSettings s;
        s.baseUrl = server.Url("/");
        s.playerName = "Bea";
        s.playerIdFile = dir.File("leaderboard-player.json");
        s.gameVersion = "1.2.3";
        s.timeoutSeconds = 2;
        return s;
    }
    // Polls like the frame loop until `done` or a safety limit (not a speed check).
    template <class Done>
    bool pollUntil(HttpLeaderboards& boards, Done done, double maxSeconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            client.Poll();
            boards.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Remembers what the route was sent and answers with `answer`.
    void record(const std::string& path, testing_support::HttpRoute answer) {
        // The responder keeps its own copy of answer, because it runs long after record has
        // returned.
        server.Route(path, Responder([this, answer](const HttpRequestSeen& r) {
            std::lock_guard lock(mutex);
            // Parsing with exceptions off turns a malformed body into a discarded value, which
            // then fails the comparisons in the test instead of throwing inside the server.
            sent[r.path] = nlohmann::json::parse(r.body, nullptr, false);
            return answer;
        }));
    }
    nlohmann::json sentTo(const std::string& path) {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock; a path that was never asked gives a JSON null.
        return sent[path];
    }

    test_support::TempDir dir;
    LocalHttpServer server;
    engine::net::WebClient client;
    std::mutex mutex;
    std::map<std::string, nlohmann::json> sent;
};

TEST_F(HttpLeaderboardsTest, ScoreGoesWithItsRecordAndTheViewsComeBackInOrder) {
    record("/v1/boards", Ok(R"({"board":"DAILY_2026_3_7"})"));
    record("/v1/scores", Ok(R"({"status":"ranked","rank":2})"));
    // Of the five rows, the second is skipped because its rank is a string, and the row for Cy
    // lacks "you", which reads as false. That leaves four, and the requested amount of 3 cuts off
    // the last.
    record("/v1/entries", Ok(R"({"entries":[
        {"rank":1,"name":"Ann","you":false,"value":40},
        {"rank":"2","name":"bad row","you":false,"value":1},
        {"rank":2,"name":"Bea","you":true,"value":31},
        {"rank":3,"name":"Cy","value":7},
        {"rank":4,"name":"over the amount","you":false,"value":2}]})"));
    auto s = settings();
    s.friendIds = {"0123456789abcdef0123456789abcdef"};
    std::vector<std::string> asked;
    // The client asks for the run's record itself when a score is submitted. The list shows that
    // this happens once, for the right board and value, and not for the other two calls.
    s.evidence = [&](const std::string& board, int value) {
        asked.push_back(board + ":" + std::to_string(value));
        return std::string("# run record\nkills 31\n");
    };
    HttpLeaderboards boards(s, &client);
    EXPECT_FALSE(boards.Facts().connected) << "not connected before the server has answered";
    // The hello answer has to arrive before the requests below are made.
    ASSERT_TRUE(pollUntil(boards, [&] { return boards.Facts().connected; }));
    EXPECT_EQ(boards.Facts().platformName, "http");

    int answered = 0;
    bool boardOk = false, posted = false, fetched = false;
    std::vector<LeaderboardEntry> entries;
    boards.FindOrCreateBoard("DAILY_2026_3_7", [&](bool ok) { boardOk = ok, ++answered; });
    boards.SubmitScore("DAILY_2026_3_7", 31, [&](bool ok) { posted = ok, ++answered; });
    boards.FetchEntries("DAILY_2026_3_7", LeaderboardView::Friends, 3,
                        [&](bool ok, const std::vector<LeaderboardEntry>& e) { fetched = ok, entries = e, ++answered; });
    // Checked before any polling, so a callback run inside one of the three calls would show here.
    EXPECT_EQ(answered, 0) << "answers come in a later frame";
    ASSERT_TRUE(pollUntil(boards, [&] { return answered == 3; }));
    EXPECT_TRUE(boardOk);
    EXPECT_TRUE(posted);
    EXPECT_TRUE(fetched);
    EXPECT_EQ(entries, (std::vector<LeaderboardEntry>{{1, "Ann", false, 40}, {2, "Bea", true, 31}, {3, "Cy", false, 7}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"DAILY_2026_3_7:31"}));

    const auto score = sentTo("/v1/scores");
    EXPECT_EQ(score["board"], "DAILY_2026_3_7");
    EXPECT_EQ(score["value"], 31);
    EXPECT_EQ(score["record"], "# run record\nkills 31\n");
    EXPECT_EQ(score["gameVersion"], "1.2.3");
    EXPECT_EQ(score["player"]["name"], "Bea");
    EXPECT_EQ(score["player"]["id"], boards.PlayerId());
    const auto fetch = sentTo("/v1/entries");
    EXPECT_EQ(fetch["view"], "friends");
    EXPECT_EQ(fetch["amount"], 3);
    EXPECT_EQ(fetch["player"], boards.PlayerId());
    // Sent because the Friends view was asked for; the ids come straight from the settings.
    EXPECT_EQ(fetch["friends"], nlohmann::json::array({"0123456789abcdef0123456789abcdef"}));

    // The id is the player's for good: kept in the data folder, 32 hex digits.
    EXPECT_EQ(boards.PlayerId().size(), 32u);
    // A second instance on the same id file has to read the stored id and not draw a new one.
    HttpLeaderboards again(settings(), &client);
    EXPECT_EQ(again.PlayerId(), boards.PlayerId());
}

TEST_F(HttpLeaderboardsTest, RefusalsBadAnswersAndSilenceAreFailures) {
    // Each answer is given to both a submit and a fetch. An answer that is refused or unusable
    // still proves the server is there, so the client stays connected; silence past the time limit
    // is what drops the connection.
    const struct {
        const char* what;
        testing_support::HttpRoute answer;
        bool stillConnected;
    } cases[] = {
        {"forged score refused", Reply(403, "Forbidden", R"({"status":"refused"})"), true},
        {"other build", Reply(409, "Conflict", R"({"status":"unverifiable"})"), true},
        {"not ranked", Ok(R"({"status":"unranked"})"), true},
        {"garbage", Ok("<html>"), true},
        {"too deep", Ok(std::string(50, '[') + std::string(50, ']')), true},
        {"too big", Ok(R"({"status":"ranked","pad":")" + std::string(70 * 1024, 'x') + "\"}"), true},
        {"no answer in time", testing_support::Slow(5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hello route is left alone, so the client connects normally before it meets the bad
        // answer.
        server.Route("/v1/scores", c.answer);
        server.Route("/v1/entries", c.answer);
        auto s = settings();
        // Short, so that the route that waits 5 s runs into the limit quickly.
        s.timeoutSeconds = 0.5;
        HttpLeaderboards boards(s, &client);
        ASSERT_TRUE(pollUntil(boards, [&] { return boards.Facts().connected; }));
        int answered = 0;
        // Both start true, so the checks below fail unless the callbacks really report failure.
        bool posted = true, fetched = true;
        boards.SubmitScore("B", 5, [&](bool ok) { posted = ok, ++answered; });
        boards.FetchEntries("B", LeaderboardView::Global, 5,
                            [&](bool ok, const std::vector<LeaderboardEntry>& e) { fetched = ok || !e.empty(), ++answered; });
        ASSERT_TRUE(pollUntil(boards, [&] { return answered == 2; }));
        EXPECT_FALSE(posted);
        EXPECT_FALSE(fetched);
        EXPECT_EQ(boards.Facts().connected, c.stillConnected);
    }
}

TEST_F(HttpLeaderboardsTest, AddressesOutsideTheRulesAreNeverAskedAndDamagedIdsAreReplaced) {
    // The stored id does not have the form of 32 hex digits, so a new one has to take its place.
    engine::files::WriteAtomic(dir.File("leaderboard-player.json"), std::string_view(R"({"id":"../../etc"})"));
    auto s = settings();
    s.baseUrl = "http://leaderboards.example.org";
    HttpLeaderboards boards(s, &client);
    EXPECT_EQ(boards.PlayerId().size(), 32u);
    EXPECT_NE(boards.PlayerId(), "../../etc");
    bool answered = false, ok = true;
    boards.FindOrCreateBoard("B", [&](bool r) { answered = true, ok = r; });
    // Even a request refused without being sent is answered from Poll and not inside the call, so
    // callers can rely on one order of events.
    EXPECT_FALSE(answered);
    client.Poll();
    boards.Poll();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(boards.Facts().connected);
    // Nothing is waiting to be sent or answered, so not even the hello request went out.
    EXPECT_EQ(client.PendingCount(), 0);
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(HttpLeaderboardsTest, ServicesUseTheServerOnlyWhenAsked) {
    ServicesSettings local;
    local.dataDir = dir.Path();
    Services localServices(local);
    EXPECT_EQ(&localServices.Leaderboards(), &localServices.LocalLeaderboardsStandIn());
    EXPECT_TRUE(localServices.Leaderboards().Facts().connected);
    EXPECT_EQ(localServices.HttpLeaderboardsBackend(), nullptr);

    ServicesSettings remote = local;
    remote.httpLeaderboards = settings();
    // With no id file named, the services choose one in the data folder, and the last check finds
    // it there under its usual name.
    remote.httpLeaderboards->playerIdFile.clear();
    Services remoteServices(remote);
    ASSERT_NE(remoteServices.HttpLeaderboardsBackend(), nullptr);
    EXPECT_EQ(&remoteServices.Leaderboards(), remoteServices.HttpLeaderboardsBackend());
    EXPECT_TRUE(std::filesystem::exists(dir.File("leaderboard-player.json")));
}

// The reference server (tools/leaderboard_server) as a child process, with
// the stub verifier of tests/tools in place of the game.
class ReferenceServer {
public:
    // Starts the server with its output going into a pipe and reads the first line to learn its
    // address. The constructor blocks until that line or the end of the output comes. If any step
    // fails, Url stays empty, and that is how a caller notices.
    explicit ReferenceServer(const std::string& db) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the write end of the pipe; the read end is closed
        // there because only the parent uses it.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Port 0 lets the system pick a free port, which is why the address has to be read from
        // the output.
        std::vector<std::string> args = {"python3", "tools/leaderboard_server/server.py", "--db", db, "--sprout",
                                         "tests/tools/stub_sprout.py", "--port", "0", "--quiet"};
        // The pointers lead into the strings of args, so args must not change or go away before
        // the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Adds the owner's execute bit and keeps the other permissions, in case the checkout
        // dropped it.
        std::filesystem::permissions("tests/tools/stub_sprout.py", std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        // posix_spawnp returns 0 on success and an error number otherwise.
        const bool started = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The parent's own write end is closed by now; otherwise a child that dies early would
        // leave read waiting forever instead of reporting the end. The line is read byte by byte
        // up to the newline or 200 characters.
        std::string line;
        char c = 0;
        while (started && line.size() < 200 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        if (!started) pid_ = -1;
        const std::string prefix = "listening on ";
        // rfind from position 0 tests for the prefix at the start, and what follows it is the
        // address. Any other first line leaves the address empty.
        if (line.rfind(prefix, 0) == 0) url_ = line.substr(prefix.size());
    }
    ~ReferenceServer() {
        // This guard matters: kill with 0 or -1 would signal a whole group of processes, not one
        // child.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Waiting after the signal collects the child, so it does not stay behind as a zombie.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    const std::string& Url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

TEST_F(HttpLeaderboardsTest, TheReferenceServerRanksOnlyVerifiedRuns) {
    ReferenceServer reference(dir.File("boards.sqlite"));
    ASSERT_FALSE(reference.Url().empty()) << "the reference server did not start";
    // Makes settings for one player. Each name gets an id file of its own, so the server sees
    // three different players.
    auto player = [&](const std::string& name, const std::string& recordText) {
        auto s = settings();
        s.baseUrl = reference.Url();
        s.playerName = name;
        s.playerIdFile = dir.File(name + ".json");
        s.gameVersion = "9.9.9-test";  // what the stub verifier reports
        // recordText is captured by value, because the function outlives this call. For Max and
        // 999 it gives "FORGED claims kills 999".
        s.evidence = [recordText](const std::string&, int value) {
            return recordText + " claims kills " + std::to_string(value) + "\n";
        };
        return s;
    };
    HttpLeaderboards honest(player("Ann", "# replay of Ann"), &client);
    HttpLeaderboards forger(player("Max", "FORGED"), &client);
    auto older = player("Old", "# replay of Old");
    older.gameVersion = "0.0.1";
    HttpLeaderboards oldBuild(older, &client);
    ASSERT_TRUE(pollUntil(honest, [&] { return honest.Facts().connected; }));

    bool created = false;
    int answered = 0;
    honest.FindOrCreateBoard("DAILY_2026_3_7", [&](bool ok) { created = ok, ++answered; });
    ASSERT_TRUE(pollUntil(honest, [&] { return answered == 1; }));
    ASSERT_TRUE(created);
    // Sized in advance, so each callback writes its own slot and the answers may arrive in any
    // order.
    std::vector<bool> posted(3);
    honest.SubmitScore("DAILY_2026_3_7", 12, [&](bool ok) { posted[0] = ok, ++answered; });
    forger.SubmitScore("DAILY_2026_3_7", 999, [&](bool ok) { posted[1] = ok, ++answered; });
    oldBuild.SubmitScore("DAILY_2026_3_7", 50, [&](bool ok) { posted[2] = ok, ++answered; });
    // One answer from creating the board plus three from the scores. Polling honest is enough for
    // all three players, because they share the client that is polled with it.
    ASSERT_TRUE(pollUntil(honest, [&] { return answered == 4; }));
    EXPECT_EQ(posted, (std::vector<bool>{true, false, false}));

    std::vector<LeaderboardEntry> seenByForger;
    forger.FetchEntries("DAILY_2026_3_7", LeaderboardView::Global, 5,
                        [&](bool ok, const std::vector<LeaderboardEntry>& e) { seenByForger = e, answered += ok; });
    ASSERT_TRUE(pollUntil(honest, [&] { return answered == 5; }));
    // The forged 999 and the 50 from the older build left no row. The row says false for "you"
    // because Max is asking and the score is Ann's.
    EXPECT_EQ(seenByForger, (std::vector<LeaderboardEntry>{{1, "Ann", false, 12}}));
}

}  // namespace
