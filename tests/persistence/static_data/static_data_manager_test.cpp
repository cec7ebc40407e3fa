// The remote static data against a real server on loopback: the cached copy
// across good, failed and shrinking fetches (a new manager each start, the
// same preferences), unreadable and oversized bodies, the timeout, a refused
// connection, and roots that are never requested.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host/game_host.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/net/web_client.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "local_http_server.h"
#include "persistence/static_data/static_data_manager.h"
#include "temp_dir.h"

namespace persistence::static_data::test {
namespace {

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using engine::Prefs;
using testing_support::Ok;

using Rows = std::vector<std::pair<std::string, std::string>>;

// Builds a response body of the form {"Data":[{"Key":k,"Value":v}]}. Rows keep the order they are
// given in and repeated keys stay as separate rows, which the duplicate checks below rely on.
std::string Table(const Rows& rows) {
    // It has to start as an array: a default json is null, so an empty row list would be written
    // as "Data":null instead of "Data":[].
    nlohmann::json data = nlohmann::json::array();
    for (const auto& [k, v] : rows) data.push_back({{"Key", k}, {"Value", v}});
    return nlohmann::json{{"Data", data}}.dump();
}

// Reads one stored key by its row index. The fallback is the text "null", so a result of "null"
// does not tell a missing entry from one stored with that text; where the difference matters a
// test asks Prefs::HasKey.
std::string Key(int i) { return Prefs::GetString("static_data_key_" + std::to_string(i), "null"); }

// Runs one manager at a time against a loopback server. Start replaces the manager while the
// preferences stay, so calling it twice in a test plays two starts of the game; between tests the
// preferences are wiped.
class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        // Saved before it is widened on the next line, so that TearDown can put the old type back.
        // The wider type lets the tests look for log lines of the manager.
        logType_ = DebugPlus::currentLogType;
        DebugPlus::SetLogType(LogTypeGame::All);
        // The override is set through a static call and would outlast a single test, so it is
        // cleared here and the rootUrl given to Start is what counts.
        StaticDataManager::SetRootOverride(std::nullopt);
        rt = std::make_unique<engine::Runtime>();  // preferences in memory
        Prefs::DeleteAll();
        // Start creates its object without naming a scene, so an active one is set up first.
        rt->SetActiveScene(rt->CreateScene("Managers"));
        // The request path is the root followed by the version and ".json", so Url("/good/") leads
        // to this route; a root needs its closing slash. The key "dup" comes twice to show which
        // row a lookup picks.
        server.Route("/good/1.1.2.json",
                     Ok(Table({{"time_api_json_url", "https://time.example/now"}, {"dup", "first"}, {"dup", "second"}})));
        server.Route("/short/1.1.2.json", Ok(Table({{"only", "one"}})));
    }
    // Stop comes first because it destroys the manager and runs one more frame, and both need the
    // runtime that is reset right after it.
    void TearDown() override {
        Stop();
        rt.reset();
        Prefs::DeleteAll();
        DebugPlus::SetLogType(logType_);
        engine::log::SetStderrEnabled(true);
    }

    // One start of the game: a fresh manager over the same preferences, after
    // its first frame (cached copy loaded, download started).
    StaticDataManager* Start(const std::string& root, double timeout = 5) {
        // The previous manager has to be gone before a new one is made, otherwise two of them
        // would share the same preferences.
        Stop();
        go_ = engine::GameObject::Create("StaticDataManager");
        auto* m = go_->AddComponent<StaticDataManager>();
        // Root and timeout are set between adding the component and its first frame, because the
        // download starts in that frame and would miss later values.
        m->rootUrl = root;
        m->timeoutSeconds = timeout;
        Frame();
        return m;
    }
    // Does nothing when no manager exists, so the first Start of a test and TearDown can both call
    // it freely.
    void Stop() {
        if (!go_) return;
        engine::GameObject::Destroy(go_);
        go_ = nullptr;
        // One more frame gives the engine the chance to carry out the destruction before the
        // caller goes on.
        Frame();
    }
    // Polls the web client before the runtime's frame, so an answer that has arrived is handed
    // over before the components run. Each call advances game time by a fixed 1/60 s, however much
    // real time has passed.
    void Frame() {
        web.Poll();
        rt->Frame(1.0 / 60);
    }
    // Frames until the download ends (real time: the server answers on its threads).
    void Finish(StaticDataManager* m) {
        // The limit uses the steady clock because game time runs ahead here: a turn adds about
        // 16.7 ms of it but sleeps 2 ms. Fifteen seconds lies well above the longest timeout used,
        // 5 s, so reaching it means a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (m->IsDownloading() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure leaves this helper and not the test that called it; the checks after the
        // call still run.
        ASSERT_FALSE(m->IsDownloading()) << "the download never ended";
    }
    // A cached copy of the current version holding one row.
    void SeedCache() {
        // Row 0 is the whole copy. The version has to equal the one the manager asks for, 1.1.2,
        // or the row would be wiped at start as a copy of another version.
        Prefs::SetString("static_data_key_0", "kept");
        Prefs::SetString("static_data_value_0", "yes");
        Prefs::SetString("static_data_version", "1.1.2");
    }
    // Plain http to loopback passes the address rule, so the request is really sent and fails at
    // the connection, unlike the refused roots further down.
    std::string RefusedRoot() const { return "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"; }

    engine::net::WebClient web;
    std::unique_ptr<engine::Runtime> rt;
    testing_support::LocalHttpServer server;
    testing_support::RefusingPort refusing;
    engine::LogCapture log;

private:
    // The object carrying the running manager, null between Stop and the next Start.
    engine::GameObject* go_ = nullptr;
    LogTypeGame logType_ = LogTypeGame::Gameplay;
};

TEST_F(StaticDataTest, CacheAcrossAGoodAFailedAndAShrinkingFetch) {
    // First start, no preferences: the copy counts as another version, is
    // wiped and marked; lookups fall back until the download lands.
    StaticDataManager* m = Start(server.Url("/good/"));
    EXPECT_TRUE(log.Contains("Cached static data is incompatible"));
    EXPECT_FALSE(log.Contains("Successfully wrote over cached static data."));  // nothing to overwrite
    EXPECT_EQ(Prefs::GetString("static_data_version"), "1.1.2");
    EXPECT_TRUE(m->IsDownloading());
    // Downloading and offline hold together here: a manager counts as online once a table has
    // arrived, not when the request goes out.
    EXPECT_TRUE(m->IsOffline());
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "fb");
    Finish(m);
    EXPECT_FALSE(m->IsOffline());
    EXPECT_EQ(m->GetStaticData("time_api_json_url", ""), "https://time.example/now");
    // Of two rows with the same key the first one answers.
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "first");
    EXPECT_EQ(m->GetStaticData("absent", "fb"), "fb");
    EXPECT_EQ(m->GetProcessedVersion(), "1.1.2");
    EXPECT_TRUE(log.Contains("Downloaded \"1.1.2.json\"! Attempting"));
    // The cache keeps rows by position and does not merge duplicates: row 0 is the time address,
    // rows 1 and 2 are both "dup", and row 3 marks the end.
    EXPECT_EQ(Key(2), "dup");
    EXPECT_EQ(Key(3), "null");

    // Next start, no server: the cached rows answer before and after the failure.
    m = Start(RefusedRoot());
    EXPECT_TRUE(log.Contains("Successfully loaded cached static data!"));
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "first");
    Finish(m);
    // A failed fetch leaves the manager offline but still answering from the cached rows.
    EXPECT_TRUE(m->IsOffline());
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "first");
    EXPECT_EQ(m->GetStaticData("time_api_json_url", ""), "https://time.example/now");

    // A shorter table replaces the copy without leaving older rows behind it.
    m = Start(server.Url("/short/"));
    Finish(m);
    EXPECT_EQ(m->GetStaticData("only", "fb"), "one");
    EXPECT_EQ(Key(1), "null");
    // Row 2 held "dup" after the first fetch. HasKey shows the entry is really removed, which
    // Key(2) alone could not prove.
    EXPECT_FALSE(Prefs::HasKey("static_data_key_2"));
    // Another start without a server makes the answers come from the stored copy, not from the
    // table the last download left in memory.
    m = Start(RefusedRoot());
    Finish(m);
    EXPECT_EQ(m->GetStaticData("only", "fb"), "one");
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "fb") << "a stale row came back";
}

TEST_F(StaticDataTest, ACopyOfAnotherVersionIsWipedAtStart) {
    Prefs::SetString("static_data_key_0", "a");
    Prefs::SetString("static_data_value_0", "1");
    Prefs::SetString("static_data_key_1", "b");
    Prefs::SetString("static_data_value_1", "2");
    Prefs::SetString("static_data_version", "1.0.0");
    // The refused root makes sure no download can refill the table, so the checks below see the
    // wipe alone.
    StaticDataManager* m = Start(RefusedRoot());
    // This line is logged when there were rows to clear; the first start in the test above, with
    // empty preferences, must not log it.
    EXPECT_TRUE(log.Contains("Successfully wrote over cached static data."));
    EXPECT_EQ(m->GetStaticData("a", "fb"), "fb");
    EXPECT_EQ(Key(0), "null");
    EXPECT_EQ(Key(1), "null");
    EXPECT_EQ(Prefs::GetString("static_data_version"), "1.1.2");
}

TEST_F(StaticDataTest, AnUnreadableBodyLeavesNoTableAndKeepsTheCopy) {
    // Each body arrives as a successful response, so what fails is the conversion and not the
    // download. The last one has a proper key and value and is refused for the nesting under "x".
    const std::pair<const char*, std::string> bodies[] = {
        {"garbage", "<html>oops</html>"},
        {"not an object", "[1, 2]"},
        {"a key that is no string", R"({"Data":[{"Key":1,"Value":"x"}]})"},
        {"rows that are no objects", R"({"Data":["kept"]})"},
        {"too deep", R"({"Data":[{"Key":"k","Value":"v","x":[[[[[[[1]]]]]]]}]})"},
    };
    for (const auto& [what, body] : bodies) {
        SCOPED_TRACE(what);
        // Seeded again in each round, so no case depends on what the one before it left behind.
        SeedCache();
        server.Route("/bad/1.1.2.json", Ok(body));
        log.Clear();
        StaticDataManager* m = Start(server.Url("/bad/"));
        EXPECT_EQ(m->GetStaticData("kept", "fb"), "yes");
        Finish(m);
        EXPECT_TRUE(log.Contains("There was an error converting the static data."));
        EXPECT_TRUE(log.Contains("Unable to cache the static data, as there isn't any!"));
        EXPECT_TRUE(m->IsOffline());
        // After an unreadable body the table in memory is gone and lookups fall back, yet the
        // stored row survives for the next start. A failed download differs: there the cached
        // table stays in use.
        EXPECT_EQ(m->GetStaticData("kept", "fb"), "fb");
        EXPECT_EQ(Key(0), "kept");
    }
}

TEST_F(StaticDataTest, ValidJsonWithoutDataIsAnEmptyTableOnline) {
    SeedCache();
    // The "Data" inside "Other" must not be picked up; the table is looked for at the top level.
    server.Route("/empty/1.1.2.json", Ok(R"({"Other": {"Data": 1}})"));
    StaticDataManager* m = Start(server.Url("/empty/"));
    Finish(m);
    EXPECT_TRUE(log.Contains("Successfully converted the static data."));
    EXPECT_FALSE(m->IsOffline());
    EXPECT_EQ(m->GetStaticData("kept", "fb"), "fb");
    // An empty table is still a valid answer, so it replaces the cached row, while the version
    // mark stays current.
    EXPECT_EQ(Key(0), "null");
    EXPECT_EQ(Prefs::GetString("static_data_version"), "1.1.2");
}

TEST_F(StaticDataTest, AFailedDownloadKeepsTheCachedTableOffline) {
    std::string oversized = Table({{"kept", "no"}});
    // Spaces after the JSON keep it valid, so size is the one reason to refuse it. The body
    // exceeds the cap by the length of the table itself.
    oversized.append(kMaxStaticDataBody, ' ');  // valid JSON, but over the cap
    testing_support::HttpRoute slow = Ok(Table({{"kept", "late"}}));
    // Ten times the 0.3 s timeout of its case. Its value "late", like "no" in the oversized body,
    // would show up in the checks if the answer were used after all.
    slow.delaySeconds = 3;
    server.Route("/big/1.1.2.json", Ok(oversized));
    server.Route("/slow/1.1.2.json", slow);
    struct Case {
        const char* what;
        std::string root;
        double timeout;
    };
    const Case cases[] = {
        {"oversized", server.Url("/big/"), 5},
        {"slow", server.Url("/slow/"), 0.3},
        {"no answer", RefusedRoot(), 5},
        {"missing file", server.Url("/missing/"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeedCache();
        log.Clear();
        StaticDataManager* m = Start(c.root, c.timeout);
        Finish(m);
        EXPECT_TRUE(log.Contains("Failed to download static data... Web request returned this error: \""));
        EXPECT_TRUE(m->IsOffline());
        EXPECT_EQ(m->GetStaticData("kept", "fb"), "yes");
        EXPECT_EQ(Prefs::GetString("static_data_value_0"), "yes");
    }
}

TEST_F(StaticDataTest, RowsBeyondTheCapsAreDroppedWithOneWarning) {
    Rows rows;
    // One character over the limit, while "edge" below has exactly the permitted length and is
    // lost to the row cap instead.
    rows.emplace_back("long", std::string(kMaxKeyOrValue + 1, 'x'));
    for (int i = 0; i < 299; ++i) rows.emplace_back("k" + std::to_string(i), std::to_string(i));
    rows.emplace_back("edge", std::string(kMaxKeyOrValue, 'y'));
    server.Route("/many/1.1.2.json", Ok(Table(rows)));
    StaticDataManager* m = Start(server.Url("/many/"));
    Finish(m);
    EXPECT_FALSE(m->IsOffline());
    // Of 301 rows 256 stay, k0 to k255. The 45 dropped are "long", the 43 rows k256 to k298, and
    // "edge".
    EXPECT_EQ(m->staticData.Data.size(), kMaxRows);
    EXPECT_EQ(m->GetStaticData("long", "fb"), "fb");
    EXPECT_EQ(m->GetStaticData("k255", "fb"), "255");
    EXPECT_EQ(m->GetStaticData("k256", "fb"), "fb");
    EXPECT_EQ(log.Count("row(s) dropped"), 1u);
    // The dropped "long" row takes no place: k0 moves up to index 0 and k255 sits at index 255,
    // the last one.
    EXPECT_EQ(Key(255), "k255");
    EXPECT_EQ(Key(256), "null");
}

TEST_F(StaticDataTest, RootsThatAreNotAllowedAreNeverRequested) {
    const std::pair<const char*, const char*> roots[] = {
        {"", "no root address is configured"},
        {"http://static.example.com/", "is refused"},
        {"http://127.0.0.1.example.com/", "is refused"},
        {"ftp://127.0.0.1/", "is refused"},
    };
    for (const auto& [root, line] : roots) {
        SCOPED_TRACE(root);
        SeedCache();
        log.Clear();
        StaticDataManager* m = Start(root);
        // Checked right after the first frame, when an allowed root would already have a request
        // under way.
        EXPECT_EQ(web.PendingCount(), 0);
        EXPECT_FALSE(m->IsDownloading());
        EXPECT_TRUE(m->IsOffline());
        EXPECT_EQ(log.Count(line), 1u);
        EXPECT_FALSE(log.Contains("Start GetRequest"));
        EXPECT_EQ(m->GetStaticData("kept", "fb"), "yes");
    }
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(StaticDataTest, TheTestTableReplacesADownloadUnderWay) {
    StaticDataManager* m = Start(server.Url("/good/"));
    m->SetTableForTesting({{"contest", "2026-12-26"}, {"contest", "later"}}, false);
    // These frames keep polling the web client, so an answer from the "/good/" route would get its
    // chance to overwrite the test table; its "dup" row must not appear.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(m->GetStaticData("contest", "null"), "2026-12-26");
    EXPECT_EQ(m->GetStaticData("dup", "fb"), "fb");
    EXPECT_FALSE(m->IsOffline());
    EXPECT_FALSE(m->IsDownloading());
}

// The game as shipped makes no request; --static-data-root points it at a server.
TEST(StaticDataHost, TheShippedGameIsOfflineAndTheRootOptionFetches) {
    engine::log::SetStderrEnabled(false);
    testing_support::LocalHttpServer server;
    server.Route("/root/1.1.2.json", Ok(Table({{"event_contest_daily_leaderboard", "2026_12_26"}})));
    // The pass without a root comes first because Hits counts over the life of the server: 0 after
    // it, 1 after the pass that fetches.
    for (bool withRoot : {false, true}) {
        SCOPED_TRACE(withRoot ? "with --static-data-root" : "as shipped");
        // A new folder for each pass, so that no cached table carries over from one to the other.
        test_support::TempDir dir;
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir.Path() + (withRoot ? "/b" : "/a");
        o.scene = "Main";
        if (withRoot) o.staticDataRoot = server.Url("/root/");
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        // The manager needs its first frames to start the download; without them the loop below
        // could see none running and end too early.
        host.Steps(2);
        auto* m = StaticDataManager::Instance();
        ASSERT_NE(m, nullptr);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m->IsDownloading() && std::chrono::steady_clock::now() < until) {
            host.Steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(m->IsDownloading());
        EXPECT_EQ(m->IsOffline(), !withRoot);
        EXPECT_EQ(m->GetStaticData("event_contest_daily_leaderboard", "null"), withRoot ? "2026_12_26" : "null");
        EXPECT_EQ(server.Hits(), withRoot ? 1 : 0);
    }
}

}  // namespace
}  // namespace persistence::static_data::test
