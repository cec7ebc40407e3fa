/*
 * Checks how DebugPlus turns a message into a log entry: it puts the object's name in front,
 * breaks the text into lines, and lets the threshold decide whether the entry is written. Errors
 * take another path and reach only the log file. The threshold and the line width are static and
 * shared by the whole process, so the fixture restores them after each test. A captured log stands
 * in for the console, and the manager component is tested as the place in a scene that sets the
 * threshold.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/logging/debug_plus.h"
#include "diagnostics/logging/debug_plus_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "temp_dir.h"

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {

struct DebugPlusTest : ::testing::Test {
    engine::LogCapture log;
    DebugPlusTest() { engine::log::SetStderrEnabled(false); }
    // Without this reset a changed threshold would leak into the next test, and InitialState would
    // depend on the order in which the tests run.
    ~DebugPlusTest() override {
        DebugPlus::SetLogType(LogTypeGame::Gameplay);
        DebugPlus::maxWidthString = 110;
        engine::log::SetStderrEnabled(true);
    }
    // Gives an empty text when nothing was logged, since back() on an empty list is undefined.
    std::string Last() const { return log.Entries().empty() ? std::string() : log.Entries().back().text; }
};

}  // namespace

TEST_F(DebugPlusTest, InitialState) {
    EXPECT_EQ(DebugPlus::maxWidthString, 110);
    EXPECT_EQ(DebugPlus::currentLogType, LogTypeGame::Gameplay);
}

TEST_F(DebugPlusTest, BreaksLongMessagesIntoLinesOfTheGrowingText) {
    struct Case {
        size_t length;
        std::vector<size_t> lines;  // characters per line
    } cases[] = {
        {0, {0}}, {110, {110}}, {111, {110, 1}}, {219, {110, 109}}, {220, {110, 109, 1}}, {330, {110, 109, 109, 2}},
    };
    DebugPlus::SetLogType(LogTypeGame::All);
    for (const Case& c : cases) {
        log.Clear();
        DebugPlus::Log(std::string(c.length, 'x'), LogTypeGame::Gameplay);
        ASSERT_EQ(log.Entries().size(), 1u) << c.length;
        std::vector<size_t> lines;
        size_t n = 0;
        for (char ch : Last()) {
            if (ch == '\n') {
                lines.push_back(n);
                n = 0;
            } else {
                ++n;
            }
        }
        // The last line has no newline after it, so it is added here; an empty message thus counts
        // as one line of length 0.
        lines.push_back(n);
        EXPECT_EQ(lines, c.lines) << c.length;
    }
}

TEST_F(DebugPlusTest, CountsCharactersNotBytesAndKeepsExistingNewlines) {
    // 111 two-byte characters: broken after the 110th character, never inside one.
    std::string accented;
    for (int i = 0; i < 111; ++i) accented += "\xC3\xA9";
    // Each character takes two bytes, so the break after 110 characters falls at byte 220.
    EXPECT_EQ(DebugPlus::BreakLines(accented, 110), accented.substr(0, 220) + "\n" + accented.substr(220));
    // A newline already there takes a position like any character.
    std::string text = std::string(50, 'a') + "\n" + std::string(70, 'b');
    // 50 letters, the existing newline and 59 more letters make 110 positions, so the break comes
    // there and the count does not restart at the newline.
    EXPECT_EQ(DebugPlus::BreakLines(text, 110), text.substr(0, 110) + "\n" + text.substr(110));
    // Degenerate widths leave the text alone instead of looping.
    EXPECT_EQ(DebugPlus::BreakLines("abc", 1), "abc");
    EXPECT_EQ(DebugPlus::BreakLines("abc", 0), "abc");
}

// The kinds are ordered All, System, Gameplay, Error. A message is written when its category is
// not below the threshold in that order, except that Error messages never appear here, not even at
// the Error threshold.
TEST_F(DebugPlusTest, FilterTable) {
    const LogTypeGame kinds[] = {LogTypeGame::All, LogTypeGame::System, LogTypeGame::Gameplay, LogTypeGame::Error};
    // written[threshold][category]
    const bool written[4][4] = {
        {true, true, true, false},
        {false, true, true, false},
        {false, false, true, false},
        {false, false, false, false},
    };
    for (int t = 0; t < 4; ++t) {
        DebugPlus::SetLogType(kinds[t]);
        for (int c = 0; c < 4; ++c) {
            log.Clear();
            DebugPlus::Log("message", kinds[c]);
            EXPECT_EQ(log.Entries().size(), written[t][c] ? 1u : 0u) << "threshold " << t << " category " << c;
            if (written[t][c]) {
                EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
                EXPECT_EQ(log.Entries()[0].text, "message");
            }
        }
    }
}

TEST_F(DebugPlusTest, ObjectFormPrefixesBeforeBreaking) {
    engine::Runtime rt;
    rt.CreateScene("Test");
    auto* go = engine::GameObject::Create("Sprout");  // 6 characters
    DebugPlus::Log(std::string(100, 'm'), LogTypeGame::Gameplay, go);
    // The prefix is 15 characters long: 3 for the opening tag, 6 for the name, 4 for the closing
    // tag and 2 for the colon and space. The break after position 110 therefore leaves 5
    // characters for the second line.
    const std::string whole = "<b>Sprout</b>: " + std::string(100, 'm');  // 115 characters
    ASSERT_EQ(whole.size(), 115u);
    EXPECT_EQ(Last(), whole.substr(0, 110) + "\n" + whole.substr(110));
    // Passing a component names the object it sits on, not the component.
    DebugPlus::Log("hi", LogTypeGame::Gameplay, go->AddComponent<diagnostics::logging::DebugPlusManager>());
    EXPECT_EQ(Last(), "<b>Sprout</b>: hi");
}

TEST_F(DebugPlusTest, ManagerInstallsItsThresholdAndASecondOneIsRefused) {
    engine::Runtime rt;
    rt.CreateScene("Managers");
    auto* first = engine::GameObject::Create("Debug");
    // The object is inactive while the component is added, so debugLogType can be set before
    // activation installs it as the threshold.
    first->SetActive(false);
    auto* manager = first->AddComponent<diagnostics::logging::DebugPlusManager>();
    manager->debugLogType = LogTypeGame::System;
    first->SetActive(true);
    EXPECT_EQ(DebugPlus::currentLogType, LogTypeGame::System);
    EXPECT_EQ(diagnostics::logging::DebugPlusManager::Instance(), manager);

    auto* second = engine::GameObject::Create("Stray");
    second->SetActive(false);
    auto* stray = second->AddComponent<diagnostics::logging::DebugPlusManager>();
    stray->debugLogType = LogTypeGame::Error;
    second->SetActive(true);
    EXPECT_EQ(DebugPlus::currentLogType, LogTypeGame::System);  // the stray did nothing
    // The refused component goes away only once a frame has run, and the threshold must survive
    // its removal as well.
    rt.Frame(1.0 / 60);
    EXPECT_EQ(DebugPlus::currentLogType, LogTypeGame::System);
    EXPECT_EQ(second->GetComponent<diagnostics::logging::DebugPlusManager>(), nullptr);  // removed, object kept
    EXPECT_EQ(diagnostics::logging::DebugPlusManager::Instance(), manager);
}

namespace {

// Logs the same error under three thresholds and once more with a null object. The captured
// console stays empty, while the file gets all four lines.
TEST(DebugPlusLogFile, ErrorsStayOffTheConsoleButReachTheLogFileWhateverTheThreshold) {
    test_support::TempDir dir;
    const std::string file = dir.File("log.txt");
    engine::log::SetStderrEnabled(false);
    engine::log::OpenFile(file);
    engine::LogCapture console;
    for (LogTypeGame threshold : {LogTypeGame::All, LogTypeGame::Gameplay, LogTypeGame::Error}) {
        DebugPlus::SetLogType(threshold);
        DebugPlus::Log("cloud: open failed", LogTypeGame::Error);
    }
    // The cast selects the overload that takes an object; a null object is written as "null" in
    // the prefix.
    DebugPlus::Log("about the object", LogTypeGame::Error, static_cast<const engine::GameObject*>(nullptr));
    DebugPlus::SetLogType(LogTypeGame::Gameplay);
    engine::log::OpenFile("");
    engine::log::SetStderrEnabled(true);
    EXPECT_TRUE(console.Entries().empty());
    EXPECT_EQ(engine::files::ReadText(file),
              "[error] cloud: open failed\n[error] cloud: open failed\n[error] cloud: open failed\n"
              "[error] <b>null</b>: about the object\n");
}

}  // namespace
