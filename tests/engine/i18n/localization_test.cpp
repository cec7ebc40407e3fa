/*
 * Checks loading of translation tables, lookup with its fall-backs, and the events sent when the
 * language changes. Most tests load the small kTable from text, then switch languages and compare
 * what Translate returns. Log captures are part of the checks, since bad rows and missing terms
 * show up as warnings instead of failed loads. The language and the listeners belong to a
 * Localization object, so each test starts with a fresh one.
 */
#include "engine/i18n/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "expect_logged_errors.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::i18n::LanguageSubscription;
using engine::i18n::Localization;

namespace {

// Keeps the expected warnings off stderr. The captures still receive them, because they do not
// depend on stderr being enabled.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }

    // A small table: English, Japanese, French, and a notes column.
    static constexpr const char* kTable =
        "Key,English,日本語,Français,#Notes\n"
        "hello,Hello,こんにちは,Bonjour,greeting\n"
        "only_english,Plain,,,not translated yet\n"
        "selector_on,On,オン,Oui,\n";

    // Counts warnings only, so errors and plain messages in the same capture do not disturb the
    // totals.
    size_t Warnings(const LogCapture& log) const {
        size_t n = 0;
        for (const auto& e : log.Entries()) n += e.level == LogLevel::Warning;
        return n;
    }
};

TEST_F(LocalizationTest, ShippedTableLoadsCleanly) {
    Localization loc;
    LogCapture log;
    // The path is relative, so the tests have to run from the folder that holds data.
    ASSERT_TRUE(loc.Load("data/i18n/terms.csv"));
    EXPECT_EQ(Warnings(log), 0u);
    ASSERT_GE(loc.Languages().size(), 3u);
    EXPECT_EQ(loc.Languages()[0], "English");
    EXPECT_EQ(loc.Languages()[1], "日本語");
    for (const auto& lang : loc.Languages()) EXPECT_NE(lang[0], '#');  // the notes column is no language
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Translate("interface_test_hello"), "Hello");
    EXPECT_EQ(loc.Translate("interface_test_quote"), "\"Hello,\" she said.");
    EXPECT_EQ(loc.Translate("interface_test_lines"), "First line\nSecond line");
    for (const auto& lang : loc.Languages()) {
        ASSERT_TRUE(loc.SetLanguage(lang));
        EXPECT_FALSE(loc.Translate("interface_test_hello").empty()) << lang;
        // This term must read the same in whichever language is chosen, which shows the fall-back
        // to English at work on the shipped table.
        EXPECT_EQ(loc.Translate("interface_test_fallback"), "Shown in English everywhere") << lang;
    }
    loc.SetLanguage("日本語");
    EXPECT_EQ(loc.Translate("interface_test_hello"), "こんにちは");
}

TEST_F(LocalizationTest, MissingTermShowsItsKeyAndWarnsOnce) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    // The capture starts after loading, so the counts below cover lookups alone.
    LogCapture log;
    EXPECT_EQ(loc.Translate("map_nowhere_name"), "map_nowhere_name");
    EXPECT_EQ(loc.Translate("map_nowhere_name"), "map_nowhere_name");
    loc.SetLanguage("日本語");
    EXPECT_EQ(loc.Translate("map_nowhere_name"), "map_nowhere_name");
    // Three lookups give one warning, and the language switch between them does not start the
    // count anew. A missing term drawn on each frame would otherwise flood the log.
    EXPECT_EQ(log.Count("map_nowhere_name"), 1u);
    EXPECT_EQ(loc.Translate("other_missing"), "other_missing");
    EXPECT_EQ(log.Count("other_missing"), 1u);
    EXPECT_EQ(loc.Translate(""), "");
    // One warning for each of the two missing keys; the empty key returns empty text without a
    // warning.
    EXPECT_EQ(Warnings(log), 2u);

    Localization empty;  // nothing loaded: keys show, nothing breaks
    EXPECT_EQ(empty.Translate("hello"), "hello");
    EXPECT_EQ(empty.CurrentLanguage(), "");
    EXPECT_TRUE(empty.Languages().empty());
}

TEST_F(LocalizationTest, EmptyCellsFallBackToTheFirstLanguage) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "日本語", "Français"}));
    loc.SetLanguage("Français");
    EXPECT_EQ(loc.Translate("hello"), "Bonjour");
    // The French cell of this row is empty, so the text comes from the first language column,
    // English.
    EXPECT_EQ(loc.Translate("only_english"), "Plain");
    EXPECT_EQ(engine::i18n::ToLower(loc.Translate("selector_on")), "oui");
    // Indexes count language columns from 0 and leave out the key column: English 0, Japanese 1,
    // French 2.
    EXPECT_EQ(loc.CurrentLanguageIndex(), 2);
}

TEST_F(LocalizationTest, SwitchingLanguageNotifiesListeners) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    std::vector<std::string> heard;
    const auto token = loc.JoinLanguageChanged([&](const std::string& lang) { heard.push_back(lang); });
    int ownerCalls = 0;
    // Only the address of this variable matters. It serves as the key by which the listener is
    // removed later, without keeping a token.
    const int owner = 0;
    loc.JoinLanguageChanged([&](const std::string&) { ++ownerCalls; }, &owner);
    std::string translatedInEvent;
    // The subscription object ends its listener through Reset. It is declared after loc, so it is
    // also destroyed before loc.
    LanguageSubscription sub(loc, [&](const std::string&) { translatedInEvent = loc.Translate("hello"); });

    EXPECT_TRUE(loc.SetLanguage("日本語"));
    EXPECT_EQ(heard, (std::vector<std::string>{"日本語"}));
    EXPECT_EQ(translatedInEvent, "こんにちは");  // listeners see the new language
    EXPECT_TRUE(loc.SetLanguage("日本語"));    // no change, no event
    EXPECT_EQ(heard.size(), 1u);

    {
        LogCapture log;
        // An unknown language is refused with a log line that names it; the current language stays
        // and no listener is called.
        EXPECT_FALSE(loc.SetLanguage("Klingon"));
        EXPECT_TRUE(log.Contains("Klingon"));
        EXPECT_EQ(loc.CurrentLanguage(), "日本語");
        EXPECT_EQ(heard.size(), 1u);
    }

    // Undoes the three ways of joining, each with its own counterpart: by token, by owner and by
    // subscription. A listener count of 0 shows that none was missed.
    loc.LeaveLanguageChanged(token);
    loc.LeaveLanguageChangedOwner(&owner);
    sub.Reset();
    EXPECT_EQ(loc.LanguageChangedListenerCount(), 0u);
    loc.SetLanguage("English");
    EXPECT_EQ(heard.size(), 1u);
    // Still 1 from the switch to Japanese: the later switch to English found no listeners left.
    EXPECT_EQ(ownerCalls, 1);
}

TEST_F(LocalizationTest, ListenersMayLeaveAndJoinDuringTheEvent) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    int first = 0, second = 0, late = 0;
    // Both tokens are declared before the listeners because the first listener captures them by
    // reference, and secondToken gets its value only after that listener has joined.
    engine::i18n::ListenerToken secondToken = 0, firstToken = 0;
    firstToken = loc.JoinLanguageChanged([&](const std::string&) {
        ++first;
        loc.LeaveLanguageChanged(firstToken);   // itself
        loc.LeaveLanguageChanged(secondToken);  // and one not yet called
        loc.JoinLanguageChanged([&](const std::string&) { ++late; });
    });
    secondToken = loc.JoinLanguageChanged([&](const std::string&) { ++second; });
    loc.SetLanguage("Français");
    EXPECT_EQ(first, 1);
    // The second listener was still waiting its turn when the first removed it, so it must be
    // skipped in the event already under way.
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);  // joined during the event: first called on the next change
    loc.SetLanguage("English");
    EXPECT_EQ(first, 1);
    // Only the listener that joined during the first event is left, and it is called once.
    EXPECT_EQ(late, 1);
}

TEST_F(LocalizationTest, MalformedRowsAreSkippedWithFileAndLine) {
    const std::string table =
        "\xEF\xBB\xBF"
        "Key,English,Français\n"                    // 1
        "good,Good,Bon\n"                           // 2
        "broken,\"Bad\"x,Mauvais\n"                 // 3: text after a quote
        "extra,One,Un,Surplus\n"                    // 4: more cells than the header
        "trailing,Fine,Bien,,\n"                    // 5: empty extra cells are harmless
        ",No key,Pas de clé\n"                      // 6
        "good,Again,Encore\n"                       // 7: duplicate
        "# section comment,,\n"                     // 8
        "\n"                                        // 9
        "multi,\"Line one\nline two\",\"Ligne\"\n"  // 10-11
        "last,\"never closed,Fin\n"                 // 12
        "after,After,Après\n";                      // 13
    Localization loc;
    LogCapture log;
    ASSERT_TRUE(loc.LoadFromText(table, "fixture.csv"));
    EXPECT_TRUE(log.Contains("fixture.csv:3"));
    EXPECT_TRUE(log.Contains("fixture.csv:4"));
    EXPECT_TRUE(log.Contains("fixture.csv:6"));
    EXPECT_TRUE(log.Contains("fixture.csv:7"));
    EXPECT_TRUE(log.Contains("fixture.csv:12"));
    // Exactly the five lines checked above. The empty extra cells, the section comment and the
    // blank line pass without a word.
    EXPECT_EQ(Warnings(log), 5u);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Français"}));  // BOM gone
    EXPECT_EQ(loc.Translate("good"), "Good");
    EXPECT_EQ(loc.Translate("trailing"), "Fine");
    EXPECT_EQ(loc.Translate("multi"), "Line one\nline two");
    EXPECT_EQ(loc.Translate("after"), "After");
    EXPECT_FALSE(loc.Has("broken"));
    EXPECT_FALSE(loc.Has("extra"));
    EXPECT_FALSE(loc.Has("last"));
    // The terms left are good, trailing, multi and after.
    EXPECT_EQ(loc.TermCount(), 4u);
}

// A load that fails must not touch the table or the chosen language. The three attempts are a
// missing file, an empty text and a header whose only other column is a notes column; afterwards
// the Japanese text still comes back.
TEST_F(LocalizationTest, BadFilesKeepWhatWasLoaded) {
    test_support::ExpectLoggedErrors expectErrors;
    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    loc.SetLanguage("日本語");
    LogCapture log;
    EXPECT_FALSE(loc.Load("tests/no/such/terms.csv"));
    EXPECT_TRUE(log.Contains("tests/no/such/terms.csv"));
    EXPECT_FALSE(loc.LoadFromText("", "empty.csv"));
    EXPECT_FALSE(loc.LoadFromText("Key,#Notes\na,b\n", "nolanguages.csv"));
    EXPECT_EQ(loc.Translate("hello"), "こんにちは");
}

TEST_F(LocalizationTest, ReloadKeepsTheLanguageWhenItStillExists) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("sprout_i18n_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "terms.csv").string();
    std::ofstream(path) << "Key,English,Français\nhello,Hello,Salut\n";

    Localization loc;
    ASSERT_TRUE(loc.LoadFromText(kTable, "table.csv"));
    int events = 0;
    loc.JoinLanguageChanged([&](const std::string&) { ++events; });
    loc.SetLanguage("Français");
    // The new table replaces the old one but also has a French column, so the choice is kept.
    // Listeners hear nothing even though the text of "hello" changes from Bonjour to Salut.
    ASSERT_TRUE(loc.Load(path));
    EXPECT_EQ(events, 1);  // still French: no event
    EXPECT_EQ(loc.Translate("hello"), "Salut");
    loc.SetLanguage("English");
    ASSERT_TRUE(loc.LoadFromText("Key,日本語\nhello,やあ\n", "ja.csv"));
    EXPECT_EQ(loc.CurrentLanguage(), "日本語");  // English is gone: the first language
    // The count is made up of the switch to French, the switch to English and the forced change to
    // Japanese on the last load.
    EXPECT_EQ(events, 3);
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(LocalizationTest, TextInAnotherEncodingIsNamedAndNeverBreaksTheTable) {
    Localization loc;
    LogCapture log;
    // A Latin-1 "é" (one byte 0xE9) on line 2, a lone continuation byte on line 3.
    ASSERT_TRUE(loc.LoadFromText("Key,English,Français\ncafe,Cafe,Caf\xe9\nbad,\x80oops,x\n", "terms.csv"));
    EXPECT_TRUE(log.Contains("terms.csv:2: not valid UTF-8"));
    EXPECT_TRUE(log.Contains("terms.csv:3: not valid UTF-8"));
    ASSERT_TRUE(loc.SetLanguage("Français"));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. It takes the place of the
    // bad byte alone, so the rest of the cell stays readable.
    EXPECT_EQ(loc.Translate("cafe"), "Caf\xEF\xBF\xBD");
    ASSERT_TRUE(loc.SetLanguage("English"));
    EXPECT_EQ(loc.Translate("bad"), "\xEF\xBF\xBDoops");

    // A table without an English column still loads with a warning, while UTF-16 text is refused
    // altogether.
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
        bool loads;
    } cases[] = {
        {"no English column", "Key,Deutsch,Français\nhello,Hallo,Bonjour\n", "other.csv has no English column", true},
        {"UTF-16", std::string("\xff\xfeK\0e\0y\0", 8), "other.csv is not UTF-8 text", false},
    };
    for (const Case& c : cases) {
        Localization other;
        // The capture is shared by the whole test, so it is emptied to keep earlier warnings out
        // of the count for this case.
        log.Clear();
        EXPECT_EQ(other.LoadFromText(c.text, "other.csv"), c.loads) << c.name;
        EXPECT_TRUE(log.Contains(c.warning)) << c.name;
        // A load that succeeds logs one further entry that is not a warning, so that entry is
        // taken off. A refused load logs warnings alone.
        EXPECT_EQ(Warnings(log), log.Entries().size() - (c.loads ? 1 : 0)) << c.name;  // warnings, not errors
    }
}

}  // namespace
