// Replays that name their own run: "# run:" gives the options (the command
// line wins), "# save:" the save text a run starts from when the data folder
// has no save, and --state prints the live save store before its hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "engine/base/log.h"
#include "expect_logged_errors.h"
#include "persistence/save/read_write_save_manager.h"
#include "temp_dir.h"

namespace {

// Checks how a replay's header lines become host options, and what save store a game booted with
// those options starts from. Resolve runs two steps in a fixed order, the command line first and
// the replay's header second, and the first two tests look only at the options or the error text
// that come out. The last test gives such options to a real GameHost twice over one data folder,
// so its second boot meets what the first one stored.
constexpr const char* kFromSave = "tests/fixtures/replay_header/from_save.txt";

// The && skips the header when the command line does not parse, so error holds the reason of the
// step that failed. Without errorOut a failure fails the test; with it the caller gets the reason,
// or an empty string on success.
app::HostOptions Resolve(std::vector<std::string> args, std::string* errorOut = nullptr) {
    app::HostOptions o;
    std::string error;
    bool ok = app::ParseOptions(args, o, error) && app::ApplyReplayHeader(args, o, error);
    if (errorOut) *errorOut = ok ? "" : error;
    else EXPECT_TRUE(ok) << error;
    return o;
}

TEST(ReplayHeader, TheRunLineGivesTheOptionsAndTheCommandLineWins) {
    app::HostOptions o = Resolve({"--headless", "--replay", kFromSave});
    EXPECT_EQ(o.scene, "Main");
    EXPECT_EQ(o.seed, 5u);
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.inputFile, kFromSave);
    EXPECT_EQ(o.saveText, "tests/fixtures/replay_header/three_keys.save.txt");

    // The header's 30 frames and seed 5 give way to 12 and 9, while the scene, not named here,
    // still comes from the header.
    app::HostOptions mine = Resolve({"--replay", kFromSave, "--frames", "12", "--seed", "9"});
    EXPECT_EQ(mine.frames, 12);
    EXPECT_EQ(mine.seed, 9u);
    EXPECT_EQ(mine.scene, "Main");
}

TEST(ReplayHeader, ABadHeaderIsRefusedWithItsReason) {
    test_support::TempDir dir;
    struct Case {
        const char* header;
        const char* reason;
    } cases[] = {
        {"# run: --scene \"Main", "unclosed quote"},
        {"# run: --record elsewhere.txt", "may not name --record"},
        {"# run: --frames many", "--frames needs a whole number"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.File("bad.txt");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Resolve reads it.
        std::ofstream(file) << "# sprout input v1\n" << c.header << "\n5 key down RightArrow\n";
        std::string error;
        Resolve({"--replay", file}, &error);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.header << " -> " << error;
    }
    std::string error;
    Resolve({"--replay", dir.File("missing.txt")}, &error);
    EXPECT_NE(error.find("cannot read the replay"), std::string::npos) << error;
}

TEST(ReplayHeader, TheSaveTextStartsAnEmptyFolderOnlyAndStateShowsTheStore) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    app::HostOptions o = Resolve({"--headless", "--replay", kFromSave});
    o.gameData = "data";
    o.dataDir = dir.Path();
    {
        // The block destroys this host before the second one boots on the same folder.
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        host.Run();
        auto* store = persistence::save::ReadWriteSaveManager::Instance();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->GetData("replay_header_marker", false, false));
        EXPECT_EQ(store->GetData("inventory_keys", std::int32_t{0}, false), 3);
        const std::string summary = host.StateSummary();
        const size_t dump = summary.find("save store:\nversion 1\n");
        const size_t hash = summary.find("state-hash: ");
        ASSERT_NE(dump, std::string::npos) << summary;
        EXPECT_LT(dump, hash);
        EXPECT_NE(summary.find("int \"inventory_keys\" 3\n", dump), std::string::npos);
        // 7 is neither the save text's 3 nor the default 0, so the second boot can tell a kept
        // value from a replaced or missing one.
        store->SetData("inventory_keys", std::int32_t{7}, true);
    }
    {
        // The folder has a save now: the player's progress is not replaced.
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        host.Steps(2);
        EXPECT_EQ(persistence::save::ReadWriteSaveManager::Instance()->GetData("inventory_keys", std::int32_t{0}, false), 7);
    }
    engine::log::SetStderrEnabled(true);
}

}  // namespace
