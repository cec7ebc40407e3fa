// Golden replays: every replay under tests/fixtures/replays/, played headless
// with its run options, meets each checkpoint its recording carries and ends
// in the state hash pinned below. A change that moves the simulation fails
// here on purpose; when the move is meant, re-record and re-pin:
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='GoldenReplays.DISABLED_ReRecord'
//
// plays each replay again while recording it, writes it back with the same
// events (and its comments) and fresh checkpoints, and prints the table's new
// lines to paste below. The pinned hashes hold for this build's flags on this
// Debian architecture (docs/ARCHITECTURE.md, "Determinism").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/replay_check.h"
#include "app/host/replay_header.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/replay_format.h"
#include "engine/time/random.h"
#include "temp_dir.h"
#include "ui/options/options_manager.h"

namespace {

constexpr const char* kReplays = "tests/fixtures/replays/";

struct Golden {
    const char* replay;   // under tests/fixtures/replays/
    const char* options;  // sprout's options besides --headless and --input
    const char* hash;     // the final "state-hash"
};

// clang-format off
const Golden kGolden[] = {
    {"slice.txt",             "--scene Main --seed 7 --frames 2699",       "966f8057d07b0d0e"},
    {"walk.txt",              "--scene RuntimeDemo --seed 3 --frames 120", "de60017491a65f22"},
    {"ui_menu.txt",           "--scene UiDemo --frames 60",                "b4c2031ec129d9aa"},
    {"player_demo.txt",       "--scene PlayerDemo --frames 300",           "d943080f1adc7600"},
    {"village.txt",           "--seed 7 --scene Main --frames 3219",       "541c9bb4fff16676"},
    {"garden.txt",            "--scene Main --seed 11 --frames 2071",      "7354bfdb15a1b9d1"},
    {"pause.txt",             "--scene Main --seed 11 --frames 725",       "133683773efc58f9"},
    {"title_new_game.txt",    "--seed 11 --frames 3724",                   "7c83d5faa420bad9"},
    {"title_ending.txt",      "--seed 11 --frames 3157",                   "f8f71c621acb828e"},
    {"wilds.txt",             "--scene Main --seed 13 --frames 3050",      "23bfbc5f677b0253"},
    {"boss_pig.txt",          "--scene Main --seed 13 --frames 2989",      "1ec65d15edcdf1cd"},
    {"options.txt",           "--scene Main --seed 5 --frames 460",        "f0feeac94a348bcf"},
    {"train.txt",             "--scene Main --seed 5 --frames 7405",       "3c2992e130bd0b5a"},
    {"title_achievement.txt", "--seed 5 --frames 378",                     "7fadcc08f0b459f5"},
    {"boss_popcorn.txt",      "--scene Main --seed 13 --frames 4090",      "f729a2c03c1e1f40"},
    {"boss_onion.txt",        "--scene Main --seed 17 --frames 2864",      "8ef2db0109c89013"},
    {"final_ending.txt",      "--scene Main --seed 17 --frames 7764",      "6e78036458f69eab"},
    {"props.txt",             "--scene Main --seed 17 --frames 765",       "ec7b9be0ddc12ccf"},
};
// clang-format on

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

app::HostOptions OptionsFor(const std::string& options, const std::string& input, const std::string& dataDir) {
    std::vector<std::string> args = Words(options);
    args.insert(args.begin(), "--headless");
    app::HostOptions o;
    std::string error;
    EXPECT_TRUE(app::ParseOptions(args, o, error)) << error;
    o.gameData = "data";
    o.dataDir = dataDir;
    o.inputFile = input;
    // A replay that starts from a save names it in its header.
    app::ReplayHeader header;
    std::string headerError;
    if (app::ReadReplayHeader(input, header, headerError)) o.saveText = header.saveText;
    return o;
}

struct Played {
    std::string hash;        // 16 hex digits
    std::string divergence;  // "" when every checkpoint matched
    int checkpointsMatched = 0;
};

Played Play(app::HostOptions o) {
    Played p;
    // Each replay starts in the first language, as a fresh process does: the
    // language lives on between hosts in one process and a replay may change it.
    engine::i18n::Localization& loc = engine::i18n::Localization::Main();
    if (!loc.Languages().empty()) loc.SetLanguage(loc.Languages().front());
    app::GameHost host(std::move(o));
    if (!host.Boot()) {
        ADD_FAILURE() << "the host did not boot";
        return p;
    }
    host.Run();
    const std::string summary = host.StateSummary();
    const size_t at = summary.rfind("state-hash: ");
    p.hash = at == std::string::npos ? "" : summary.substr(at + 12, 16);
    p.divergence = host.ReplayDivergence();
    p.checkpointsMatched = host.replayCheck() ? host.replayCheck()->CheckpointsMatched() : 0;
    return p;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string line(text.substr(0, nl));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    }
    return out;
}

bool IsEvent(std::string_view line) {
    const size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos && line[at] != '#';
}

// "#check" and its "#check+" continuation lines.
bool IsCheckpoint(std::string_view line) {
    const size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos && line.substr(at).starts_with(engine::input::kCheckpointMark);
}

std::string Command(const Golden& g, const std::string& path) {
    return std::string("build/src/app/sprout --headless ") + g.options + " --input " + path;
}

TEST(GoldenReplays, EachEndsInItsPinnedHashAndMeetsItsCheckpoints) {
    engine::log::SetStderrEnabled(false);
    for (const auto& entry : std::filesystem::directory_iterator(kReplays)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kGolden), std::end(kGolden), [&](const Golden& g) { return name == g.replay; }))
            << kReplays << name << " has no row in kGolden: add one with its options (the hash it prints then)";
    }
    for (const Golden& g : kGolden) {
        const std::string path = std::string(kReplays) + g.replay;
        app::ReplayHeader header;
        std::string error;
        ASSERT_TRUE(app::ReadReplayHeader(path, header, error)) << error;
        std::string run;
        for (const std::string& w : header.runArgs) run += (run.empty() ? "" : " ") + w;
        EXPECT_EQ(run, g.options) << path << " names its run in its \"# run:\" line, as kGolden does";
        SCOPED_TRACE(path);
        test_support::TempDir dir;
        const auto text = engine::files::ReadText(path);
        ASSERT_TRUE(text.has_value());
        const engine::input::ReplayScript script = engine::input::ParseReplay(*text, path);
        EXPECT_TRUE(script.errors.empty());
        EXPECT_FALSE(script.checkpoints.empty()) << "recorded without checkpoints: re-record it (top of this file)";

        const Played p = Play(OptionsFor(g.options, path, dir.Path()));
        EXPECT_EQ(p.divergence, "");
        EXPECT_EQ(p.checkpointsMatched, static_cast<int>(script.checkpoints.size()));
        EXPECT_EQ(p.hash, g.hash)
            << path << " now ends in state hash " << p.hash << ", pinned " << g.hash << ".\n"
            << "If the simulation was meant to change, re-record its checkpoints and re-pin:\n"
            << "  build/tests/app/test_app --gtest_also_run_disabled_tests "
               "--gtest_filter='GoldenReplays.DISABLED_ReRecord'\n"
            << "  (or by hand: " << Command(g, path) << " --record NEW && mv NEW " << path << ")\n"
            << "then pin \"" << p.hash << "\" for " << g.replay << " in kGolden (tests/app/golden_replay_test.cpp).";
    }
    engine::log::SetStderrEnabled(true);
}

// The player's preferences, the engine's effect generator and what a run
// before leaves behind in the process (the screen's size) are not the
// simulation: changed before a replay plays, it still meets its checkpoints.
TEST(GoldenReplays, PreferencesAndEffectsLeaveTheStateAlone) {
    engine::log::SetStderrEnabled(false);
    const Golden& g = kGolden[0];
    const std::string path = std::string(kReplays) + g.replay;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        test_support::TempDir dir;
        app::GameHost host(OptionsFor(g.options, path, dir.Path()));
        ASSERT_TRUE(host.Boot());
        auto* options = ui::options::OptionsManager::Instance();
        ASSERT_NE(options, nullptr);
        options->SetMasterVolume(0.25f);
        options->SetMusicVolume(0);
        options->SetScreenshake(2);
        options->SetPatterns(0);
        options->SetHeartbeat(0);
        if (!options->GetLanguages().empty()) options->SetLanguage(options->GetLanguages().back());
        for (int i = 0; i < 1001; ++i) engine::Random::Engine().NextU32();
        host.Run();
        EXPECT_EQ(host.ReplayDivergence(), "");
        EXPECT_NE(host.StateSummary().find(std::string("state-hash: ") + g.hash), std::string::npos);
    }
    engine::log::SetStderrEnabled(true);
}

// The copies of walk.txt that AChangedReplaySaysWhereItDiverged plays, made
// from it by DISABLED_ReRecord.
constexpr const char* kEventMoved = "tests/fixtures/replay_divergence/walk_event_moved.txt";
constexpr const char* kCheckpointAltered = "tests/fixtures/replay_divergence/walk_checkpoint_altered.txt";
constexpr const char* kWalkerKey = "RuntimeDemo:Walker";
constexpr std::uint32_t kAlteration = 0xffffffffu;  // the walker's part at frame 120, flipped

// The walker's part in walk.txt's checkpoint of frame 120 (0 when missing).
std::uint32_t WalkerAt120(const engine::input::ReplayScript& walk) {
    for (const auto& cp : walk.checkpoints)
        if (cp.frame == 120)
            for (const auto& part : cp.changed)
                if (part.key == kWalkerKey) return part.hash;
    return 0;
}

// Each copy says at which frame and in which object it parted from its
// recording, once, on stdout and in the log; the run still goes to the end.
TEST(GoldenReplays, AChangedReplaySaysWhereItDiverged) {
    engine::log::SetStderrEnabled(false);
    const std::uint32_t walker = WalkerAt120(
        engine::input::ParseReplay(engine::files::ReadText(std::string(kReplays) + "walk.txt").value_or("")));
    ASSERT_NE(walker, 0u) << "walk.txt has no walker part at frame 120: re-record it";
    char altered[160];
    std::snprintf(altered, sizeof altered, "replay diverged at frame 120 in %s (hash %08x expected %08x)", kWalkerKey,
                  walker, walker ^ kAlteration);
    struct Case {
        const char* replay;
        std::string report;
    };
    const Case cases[] = {
        // "5 key down RightArrow" moved to frame 15: the walker is behind at the first checkpoint.
        {kEventMoved, std::string("replay diverged at frame 60 in ") + kWalkerKey + " (hash "},
        // The checkpoint of frame 120 as another run would have written it.
        {kCheckpointAltered, altered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        test_support::TempDir dir;
        engine::LogCapture log;
        testing::internal::CaptureStdout();
        const Played p = Play(OptionsFor(kGolden[1].options, c.replay, dir.Path()));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(p.divergence.rfind(c.report, 0), 0u) << p.divergence;
        EXPECT_EQ(out, p.divergence + "\n") << "one line on stdout";
        EXPECT_TRUE(log.Contains(p.divergence));
        EXPECT_EQ(p.hash.size(), 16u) << "the run goes on to its state summary";
    }
    engine::log::SetStderrEnabled(true);
}

// Writes the two changed copies of walk.txt.
void WriteDivergedCopies(const std::string& walk) {
    const std::string comment = "# Walk right for half a second, jump, then up.\n";
    std::string moved = walk;
    const size_t c = moved.find(comment), e = moved.find("\n5 key down RightArrow\n");
    ASSERT_NE(c, std::string::npos);
    ASSERT_NE(e, std::string::npos);
    moved.replace(e, 24, "\n15 key down RightArrow\n");
    moved.replace(c, comment.size(), "# walk.txt with its first event moved from frame 5 to frame 15 (made by "
                                     "GoldenReplays.DISABLED_ReRecord).\n");
    ASSERT_TRUE(engine::files::WriteAtomic(kEventMoved, moved));

    // The checkpoint of frame 120 with another state hash and walker part.
    std::string changed = walk;
    const size_t cp = changed.find("\n#check 120 ");
    ASSERT_NE(cp, std::string::npos);
    changed.replace(cp + 12, 16, "0123456789abcdef");
    const std::uint32_t walker = WalkerAt120(engine::input::ParseReplay(walk));
    char from[64], to[64];
    std::snprintf(from, sizeof from, " %s=%08x", kWalkerKey, walker);
    std::snprintf(to, sizeof to, " %s=%08x", kWalkerKey, walker ^ kAlteration);
    const size_t at = changed.find(from, cp);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, std::strlen(from), to);
    changed.replace(c, comment.size(), "# walk.txt with the checkpoint of frame 120 altered: its state hash and the "
                                       "walker's part (made by GoldenReplays.DISABLED_ReRecord).\n");
    ASSERT_TRUE(engine::files::WriteAtomic(kCheckpointAltered, changed));
}

// Re-records every golden replay in place (see the top of the file). Disabled:
// it rewrites committed fixtures.
TEST(GoldenReplays, DISABLED_ReRecord) {
    using engine::input::ParseReplay;
    std::string table;
    for (const Golden& g : kGolden) {
        const std::string path = std::string(kReplays) + g.replay;
        SCOPED_TRACE(path);
        test_support::TempDir dir;
        const std::string fresh = dir.File("fresh.txt");
        app::HostOptions o = OptionsFor(g.options, path, dir.File("data"));
        o.recordFile = fresh;
        const Played p = Play(o);
        const std::string before = engine::files::ReadText(path).value_or("");
        const std::string after = engine::files::ReadText(fresh).value_or("");
        ASSERT_EQ(ParseReplay(after).events, ParseReplay(before).events) << "the recording changed the events";

        // The fresh file's lines, with the old file's comments put back before
        // the event they stood before (its old checkpoints are dropped).
        const std::vector<std::string> old = Lines(before);
        std::vector<std::string> commentsBefore(1);  // [k]: before event k; the last: at the end
        for (size_t i = 0; i < old.size(); ++i) {
            if (i == 0 && old[i] == engine::input::kReplayHeader) continue;
            if (IsEvent(old[i])) commentsBefore.emplace_back();
            else if (!IsCheckpoint(old[i])) commentsBefore.back() += old[i] + "\n";
        }
        std::string merged;
        size_t event = 0;
        for (const std::string& line : Lines(after)) {
            if (IsEvent(line) && event < commentsBefore.size()) merged += commentsBefore[event++];
            merged += line + "\n";
        }
        while (event < commentsBefore.size()) merged += commentsBefore[event++];
        ASSERT_TRUE(engine::files::WriteAtomic(path, merged));
        char row[256];
        std::snprintf(row, sizeof row, "    {\"%s\", \"%s\", \"%s\"},\n", g.replay, g.options, p.hash.c_str());
        table += row;
    }
    WriteDivergedCopies(engine::files::ReadText(std::string(kReplays) + "walk.txt").value_or(""));
    std::printf("re-recorded; the new kGolden rows:\n%s", table.c_str());
}

}  // namespace
