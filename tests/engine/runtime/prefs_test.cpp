#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/prefs/prefs.h"
#include "expect_logged_errors.h"

using namespace engine;

TEST(Prefs, PersistsAtomicallyAndSurvivesDamage) {
    test_support::ExpectLoggedErrors expectErrors;
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sprout_prefs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string file = (dir / "prefs.json").string();

    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("missing"));
    Prefs::SetInt("options_damage", 2);
    Prefs::SetFloat("options_volume", 0.25f);
    Prefs::SetString("device_bindings", "Z\n\"q\"");
    Prefs::Flush();
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    Prefs::Open(file);  // as after a restart
    EXPECT_EQ(Prefs::GetInt("options_damage"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("options_volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("device_bindings"), "Z\n\"q\"");
    EXPECT_EQ(Prefs::GetFloat("options_damage", -1), -1);  // a key has one kind
    Prefs::DeleteKey("options_damage");
    Prefs::Flush();
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("options_damage"));

    { std::ofstream(file) << "{ not json"; }
    LogCapture log;
    log::SetStderrEnabled(false);
    Prefs::Open(file);
    log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(fs::exists(file + ".damaged"));
    EXPECT_FALSE(Prefs::HasKey("options_volume"));

    // A failed write keeps the old file.
    Prefs::SetInt("a", 1);
    Prefs::Flush();
    files::SetFailWriteAfterBytesForTests(3);
    Prefs::SetInt("a", 2);
    log::SetStderrEnabled(false);
    Prefs::Flush();
    log::SetStderrEnabled(true);
    files::SetFailWriteAfterBytesForTests(-1);
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::Open("");
    fs::remove_all(dir);
}
