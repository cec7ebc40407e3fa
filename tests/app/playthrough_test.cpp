// The chained playthrough: tests/fixtures/playthrough/NN_*.txt are replays of
// one game from New Game onward, each starting ("# save:") from exactly the
// save store the one before ends with (NN_*.save.txt, written from the live
// store at the end of segment NN). Each segment ends in its pinned state hash
// and leaves the story facts it promises in the store.
//
// Each segment walks the route of a golden replay under tests/fixtures/replays/
// (recorded by its bot), played again from the chain's own save. When the
// simulation moves on purpose, re-record the golden replays first, then the
// chain, and paste the printed rows into kChain:
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='Playthrough.DISABLED_Record'
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/replay_header.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "persistence/save/read_write_save_manager.h"
#include "played_replay.h"
#include "run_header.h"
#include "temp_dir.h"

namespace {

constexpr const char* kChainDir = "tests/fixtures/playthrough/";
constexpr const char* kRoutes = "tests/fixtures/replays/";

struct Segment {
    const char* name;                 // NN_name: the replay NN_name.txt ends in the store NN_name.save.txt
    const char* route;                // the golden replay whose inputs it plays
    const char* options;              // its "# run:" options
    const char* hash;                 // the final "state-hash"
    std::vector<const char*> facts;   // bools the store holds as true at its end
};

// clang-format off
const Segment kChain[] = {
    {"01_new_game", "title_achievement.txt", "--seed 5 --frames 378", "7fadcc08f0b459f5",
     {"saved", "document_doc_opening_ripped"}},
    {"02_slice", "slice.txt", "--scene Main --seed 7 --frames 2699", "a5770105deef252d",
     {"item_active_sword_picked_up", "pickup_demo_meadow_key_taken", "door_grove_barn"}},
    {"03_village", "village.txt", "--seed 7 --scene Main --frames 3219", "dc999043fe476221",
     {"item_active_shovel_picked_up", "quest_village_errand_completed"}},
};
// clang-format on

std::string ReplayPath(const Segment& s) { return std::string(kChainDir) + s.name + ".txt"; }
std::string SavePath(const Segment& s) { return std::string(kChainDir) + s.name + ".save.txt"; }

// The live store's part of a state summary (`sprout save dump` form).
std::string StoreOf(const std::string& summary) {
    const size_t from = summary.find("save store:\n"), to = summary.rfind("state-hash: ");
    return from == std::string::npos || to == std::string::npos ? "" : summary.substr(from + 12, to - from - 12);
}
std::string HashOf(const std::string& summary) {
    const size_t at = summary.rfind("state-hash: ");
    return at == std::string::npos ? "" : summary.substr(at + 12, 16);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool StoreFlag(const std::string& store, const char* key) {
    return store.find(std::string("bool \"") + key + "\" True\n") != std::string::npos;
}

// A fresh process starts in the first language; one host before may have changed it.
void FirstLanguage() {
    engine::i18n::Localization& loc = engine::i18n::Localization::Main();
    if (!loc.Languages().empty()) loc.SetLanguage(loc.Languages().front());
}

TEST(Playthrough, EachSegmentEndsInTheSaveTheNextStartsFromAndKeepsItsPromises) {
    for (size_t i = 0; i < std::size(kChain); ++i) {
        const Segment& s = kChain[i];
        SCOPED_TRACE(ReplayPath(s));
        app::ReplayHeader header;
        std::string error;
        ASSERT_TRUE(app::ReadReplayHeader(ReplayPath(s), header, error)) << error;
        if (i == 0) EXPECT_EQ(header.saveText, "") << "the chain starts from no save: New Game";
        else EXPECT_EQ(header.saveText, SavePath(kChain[i - 1])) << "starts from the save the segment before ends with";

        FirstLanguage();
        test_support::PlayedReplay played(ReplayPath(s));
        ASSERT_EQ(played.error, "");
        EXPECT_EQ(played.host->ReplayDivergence(), "");
        EXPECT_EQ(played.Errors(), std::vector<std::string>{});
        const std::string summary = played.host->StateSummary();
        const std::string store = StoreOf(summary);
        EXPECT_EQ(store, engine::files::ReadText(SavePath(s)).value_or("(missing)"))
            << "the segment no longer ends in the save the next one starts from: re-record the chain (top of this file)";
        EXPECT_EQ(HashOf(summary), s.hash) << "re-record the chain (top of this file) if the simulation was meant to move";
        for (const char* fact : s.facts) EXPECT_TRUE(StoreFlag(store, fact)) << fact;
    }
}

// The route's events alone, under the replay format's first line.
std::string EventsOf(const std::string& replay) {
    std::string out = "# sprout input v1\n";
    size_t at = 0;
    while (at < replay.size()) {
        size_t nl = replay.find('\n', at);
        if (nl == std::string::npos) nl = replay.size();
        const std::string line = replay.substr(at, nl - at);
        if (!line.empty() && line[0] != '#') out += line + "\n";
        at = nl + 1;
    }
    return out;
}

// Plays each segment's route from the save the one before ends with, records
// it and writes the store it ends with; prints the rows for kChain. Disabled:
// it rewrites committed fixtures.
TEST(Playthrough, DISABLED_Record) {
    engine::log::SetStderrEnabled(false);
    std::string rows;
    for (size_t i = 0; i < std::size(kChain); ++i) {
        const Segment& s = kChain[i];
        SCOPED_TRACE(s.name);
        test_support::TempDir dir;
        const std::string route = dir.File("route.txt");
        ASSERT_TRUE(engine::files::WriteAtomic(
            route, EventsOf(engine::files::ReadText(std::string(kRoutes) + s.route).value_or(""))));
        std::vector<std::string> args = {"--headless"};
        for (const std::string& w : Words(s.options)) args.push_back(w);
        app::HostOptions o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
        o.gameData = "data";
        o.dataDir = dir.File("data");
        o.inputFile = route;
        o.recordFile = ReplayPath(s);
        if (i > 0) o.saveText = SavePath(kChain[i - 1]);
        FirstLanguage();
        std::string summary;
        {
            app::GameHost host(o);
            ASSERT_TRUE(host.Boot());
            host.Run();
            summary = host.StateSummary();
        }
        const std::string store = StoreOf(summary);
        for (const char* fact : s.facts) EXPECT_TRUE(StoreFlag(store, fact)) << fact << " not reached: the chain stops here";
        ASSERT_TRUE(engine::files::WriteAtomic(SavePath(s), store));
        std::string header = std::string("# run: ") + s.options + "\n";
        if (i > 0) header += std::string("# save: ") + kChain[i - 1].name + ".save.txt\n";
        header += std::string("# The route of ") + kRoutes + s.route + ", from the chain's save.\n";
        ASSERT_TRUE(test_support::InsertRunHeader(ReplayPath(s), header));
        rows += std::string("    {\"") + s.name + "\", \"" + s.route + "\", \"" + s.options + "\", \"" + HashOf(summary) +
                "\", ...},\n";
    }
    engine::log::SetStderrEnabled(true);
    std::printf("recorded; the new kChain rows:\n%s", rows.c_str());
}

}  // namespace
