/*
 * Checks, through the installed log hook, which errors fail a test and which ones guards absorb.
 * Where a failure is the wanted outcome, EXPECT_NONFATAL_FAILURE captures it and matches its text,
 * so the surrounding test still passes. The fixture keeps the log off stderr meanwhile.
 */
#include "expect_logged_errors.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/base/log.h"

using test_support::ExpectLoggedErrors;

namespace {
struct QuietLog : ::testing::Test {
    QuietLog() { engine::log::SetStderrEnabled(false); }
    ~QuietLog() override { engine::log::SetStderrEnabled(true); }
};
}  // namespace

TEST_F(QuietLog, AnUnexpectedErrorFailsTheTestAndNamesTheError) {
    EXPECT_NONFATAL_FAILURE(engine::log::Error("the map has no tileset"), "logged an error: the map has no tileset");
    EXPECT_NONFATAL_FAILURE(engine::log::Write(engine::LogLevel::Error, "written directly"), "written directly");
}

TEST_F(QuietLog, WarningsAndInformationPass) {
    engine::log::Warning("a warning is not a failure");
    engine::log::Info("nor is information");
}

TEST_F(QuietLog, AGuardLetsErrorsThroughWhileItLives) {
    {
        ExpectLoggedErrors expectErrors;
        engine::log::Error("expected one");
        engine::log::Error("expected two");
        EXPECT_EQ(expectErrors.count(), 2u);
    }
    // The guard left the list at the closing brace, so an error counts as a failure again.
    EXPECT_NONFATAL_FAILURE(engine::log::Error("after the guard"), "after the guard");
}

TEST_F(QuietLog, AGuardWithAFragmentLetsOnlyItsErrorsThrough) {
    ExpectLoggedErrors expectErrors("tileset");
    engine::log::Error("the map has no tileset");
    EXPECT_NONFATAL_FAILURE(engine::log::Error("no scene \"Nowhere\""), "no scene");
    EXPECT_EQ(expectErrors.count(), 1u);
    {
        ExpectLoggedErrors nested("scene");  // guards nest: either lets its errors through
        engine::log::Error("no scene \"Nowhere\"");
        // Lacks "scene", so the nested guard stays at 1 and the outer one goes from 1 to 2.
        engine::log::Error("the map has no tileset");
        EXPECT_EQ(nested.count(), 1u);
    }
    EXPECT_EQ(expectErrors.count(), 2u);
}
