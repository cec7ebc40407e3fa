/*
 * Exercises the static Prefs store against real files in a temporary folder, where opening the
 * same path again stands in for a restart. The setters change values in memory and Flush writes
 * them out, so a value has to be flushed before a reopen can find it. The tests then feed the
 * store damaged text, a write that breaks off, bytes that are not UTF-8 and a folder in place of
 * the file, and check both the values and the log.
 */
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
    // The process id keeps parallel runs out of each other's folder, and the removal below clears
    // what an earlier run with the same id may have left.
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
    // The key holds the integer 2, so asking for a float gives the fallback -1 and not a converted
    // 2.
    EXPECT_EQ(Prefs::GetFloat("options_damage", -1), -1);  // a key has one kind
    Prefs::DeleteKey("options_damage");
    Prefs::Flush();
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("options_damage"));

    { std::ofstream(file) << "{ not json"; }
    // The capture has to exist before Open, because the damage is reported while the file is being
    // read.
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
    // The write of the new value breaks off after 3 bytes; -1 further down switches the injected
    // failure off again.
    files::SetFailWriteAfterBytesForTests(3);
    Prefs::SetInt("a", 2);
    log::SetStderrEnabled(false);
    Prefs::Flush();
    log::SetStderrEnabled(true);
    files::SetFailWriteAfterBytesForTests(-1);
    // Reopening drops the 2 held in memory and reads the disk, where the last complete write left
    // 1.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::Open("");
    fs::remove_all(dir);
}

TEST(Prefs, TextThatIsNotUtf8IsWrittenWithReplacementsAndNamed) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sprout_prefs_utf8_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    Prefs::Open(file);
    LogCapture log;
    log::SetStderrEnabled(false);
    Prefs::SetString("player_name", std::string("Sp\xffrout\xc3", 8));  // Latin-1 byte, cut sequence
    Prefs::SetInt(std::string("bad\xfekey"), 3);
    Prefs::Flush();  // used to throw inside the JSON writer
    log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains(file + "\": the value of \"player_name\" is not valid UTF-8"));
    EXPECT_TRUE(log.Contains("the key of \"bad\xEF\xBF\xBDkey\""));
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetString("player_name"), "Sp\xEF\xBF\xBDrout\xEF\xBF\xBD");
    EXPECT_EQ(Prefs::GetInt("bad\xEF\xBF\xBDkey"), 3);
    Prefs::Open("");
    fs::remove_all(dir);
}

TEST(Prefs, DamagedCopiesRotateAndAnUnreadableFileIsLeftAlone) {
    test_support::ExpectLoggedErrors expectErrors("cannot be read");
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sprout_prefs_rot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.json").string();
    log::SetStderrEnabled(false);
    // The inner braces close the stream, so the text is on disk before Open reads it. Each round
    // pushes the older copies back by one: after four rounds .damaged holds 4, .damaged.1 holds 3,
    // .damaged.2 holds 2, and copy 1 has dropped out.
    for (char n = '1'; n <= '4'; ++n) {
        { std::ofstream(file) << "{ damaged " << n; }
        Prefs::Open(file);
    }
    EXPECT_EQ(files::ReadText(file + ".damaged"), "{ damaged 4");
    EXPECT_EQ(files::ReadText(file + ".damaged.1"), "{ damaged 3");
    EXPECT_EQ(files::ReadText(file + ".damaged.2"), "{ damaged 2");
    EXPECT_FALSE(fs::exists(file + ".damaged.3"));

    // A folder where the file should be: not damaged, not moved, not written over.
    fs::remove(file);
    // This turns the prefs path itself into a folder that is not empty.
    fs::create_directories(file + "/inside");
    LogCapture log;
    Prefs::Open(file);
    Prefs::SetInt("options_damage", 1);
    Prefs::Flush();
    log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(fs::is_directory(file + "/inside"));
    EXPECT_EQ(Prefs::GetInt("options_damage"), 1);  // in memory for the session
    Prefs::Open("");
    fs::remove_all(dir);
}
