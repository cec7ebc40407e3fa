/*
 * Runs two log sessions in a row to check that opening the log again moves the old file aside, and
 * that file-only lines reach the file but not the capture.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "temp_dir.h"

TEST(LogFile, ThePreviousSessionIsKeptAndFileOnlyLinesStayOffTheConsole) {
    test_support::TempDir dir;
    const std::string log = dir.File("log.txt"), previous = dir.File("log.prev.txt");
    engine::log::SetStderrEnabled(false);
    engine::log::OpenFile(log, previous);
    engine::log::Info("first session");
    engine::log::OpenFile(log, previous);  // the next start
    engine::LogCapture capture;
    engine::log::WriteFileOnly(engine::LogLevel::Error, "kept for the record");
    engine::log::Info("second session");
    // An empty path ends logging to the file before the test reads it back.
    engine::log::OpenFile("");
    engine::log::SetStderrEnabled(true);
    EXPECT_EQ(engine::files::ReadText(previous), "first session\n");
    // The error line carries a level prefix, while info lines are written bare.
    EXPECT_EQ(engine::files::ReadText(log), "[error] kept for the record\nsecond session\n");
    EXPECT_EQ(capture.Entries().size(), 1u);  // the file-only line is not an entry of the console
}
