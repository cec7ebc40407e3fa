/*
 * Drives the local saved games through open, read and write, whose answers arrive by callback
 * during Poll. Opening a name yields a handle, reads and writes need that handle, and each write
 * answers with the handle to use next. The static helpers turn each request into a plain call by
 * polling until the answer is in. With a folder set, data goes to files that a later instance can
 * read; without one it stays in memory. Refused names, forged handles, missing sign-in and
 * injected failures are covered too.
 */
#include "engine/services/saved_games.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/base/log.h"
#include "temp_dir.h"

using namespace engine::services;

namespace {

using Bytes = std::vector<std::uint8_t>;

class SavedGamesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }
    // Calls within one test give the same folder, so a second instance finds what the first one
    // wrote.
    LocalSavedGamesSettings settings() const {
        LocalSavedGamesSettings s;
        s.folder = dir.File("cloud");
        return s;
    }

    // Each step waits for its answer the way game code does: poll frames.
    static SavedGameHandle open(LocalSavedGames& cloud, const std::string& name, SavedGameStatus* status = nullptr) {
        std::optional<std::pair<SavedGameStatus, SavedGameHandle>> answer;
        cloud.OpenWithAutomaticConflictResolution(name, [&](SavedGameStatus s, const SavedGameHandle& h) {
            answer = {s, h};
        });
        // Stops at the first answer. The cap of ten polls makes a lost answer fail the test and
        // not hang it.
        for (int i = 0; i < 10 && !answer; ++i) cloud.Poll();
        EXPECT_TRUE(answer.has_value());
        if (status) *status = answer->first;
        return answer->second;
    }
    // The callback replaces *bytes on failure as well, so a caller can check that a failed read
    // delivers no data.
    static SavedGameStatus read(LocalSavedGames& cloud, const SavedGameHandle& h, Bytes* bytes) {
        std::optional<SavedGameStatus> status;
        cloud.ReadAll(h, [&](SavedGameStatus s, const Bytes& b) {
            status = s;
            *bytes = b;
        });
        for (int i = 0; i < 10 && !status; ++i) cloud.Poll();
        // No answer within ten polls is reported as TimedOut, the same value a test can inject
        // through failureStatus.
        return status.value_or(SavedGameStatus::TimedOut);
    }
    // Stores the handle from the answer in *h whether or not the write succeeded. A caller that
    // still needs the earlier handle must pass a copy.
    static SavedGameStatus write(LocalSavedGames& cloud, SavedGameHandle* h, const Bytes& bytes) {
        std::optional<SavedGameStatus> status;
        cloud.WriteAll(*h, bytes, [&](SavedGameStatus s, const SavedGameHandle& next) {
            status = s;
            *h = next;
        });
        for (int i = 0; i < 10 && !status; ++i) cloud.Poll();
        return status.value_or(SavedGameStatus::TimedOut);
    }

    test_support::TempDir dir;
};

TEST_F(SavedGamesTest, WrittenBytesAreReadBackAlsoByALaterInstance) {
    // The trailing 0 and 255 check that data is treated as raw bytes, neither cut at a zero nor
    // handled as text.
    const Bytes data = {'{', '"', 'v', '"', ':', '1', '}', 0, 255};
    {
        LocalSavedGames cloud(settings());
        SavedGameStatus status;
        SavedGameHandle handle = open(cloud, "data.dat", &status);
        ASSERT_EQ(status, SavedGameStatus::Success);
        ASSERT_TRUE(handle.IsOpen());
        // Starts non-empty, so the empty check below proves that the read replaced it.
        Bytes bytes = {1};
        EXPECT_EQ(read(cloud, handle, &bytes), SavedGameStatus::Success);
        EXPECT_TRUE(bytes.empty()) << "a saved game never written has no data";
        EXPECT_EQ(write(cloud, &handle, data), SavedGameStatus::Success);
        EXPECT_EQ(handle.revision, 1u);
        EXPECT_TRUE(std::filesystem::exists(dir.File("cloud/data.dat")));
    }
    // The first instance is gone by now, so the bytes must come from the file.
    LocalSavedGames later(settings());
    SavedGameHandle handle = open(later, "data.dat");
    Bytes bytes;
    EXPECT_EQ(read(later, handle, &bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, data);
}

TEST_F(SavedGamesTest, AnswersComeAfterTheSetDelayNeverInsideTheRequest) {
    auto s = settings();
    s.answerDelayFrames = 4;
    LocalSavedGames cloud(s);
    // Holds 0 while unanswered, -1 right after the callback, and then the frame number, which the
    // callback itself cannot know.
    int answeredOnFrame = 0;
    cloud.OpenWithAutomaticConflictResolution("data.dat", [&](SavedGameStatus, const SavedGameHandle&) {
        answeredOnFrame = -1;  // overwritten below with the frame number
    });
    EXPECT_EQ(answeredOnFrame, 0);
    // With a delay of 4, polls 1 to 3 leave the value at 0 and poll 4 turns it to -1 and then 4.
    // Going on to 6 lets a late answer show up as 5 or 6.
    for (int frame = 1; frame <= 6 && answeredOnFrame == 0; ++frame) {
        cloud.Poll();
        if (answeredOnFrame == -1) answeredOnFrame = frame;
    }
    EXPECT_EQ(answeredOnFrame, 4);
}

TEST_F(SavedGamesTest, InjectedFailuresLeaveTheCloudCopyAlone) {
    LocalSavedGames cloud(settings());
    SavedGameHandle handle = open(cloud, "data.dat");
    ASSERT_EQ(write(cloud, &handle, {7, 7}), SavedGameStatus::Success);

    cloud.Settings().failWrite = true;
    // A copy, because write overwrites the handle it is given and the original is needed for the
    // reads below.
    SavedGameHandle afterFailedWrite = handle;
    EXPECT_EQ(write(cloud, &afterFailedWrite, {9}), SavedGameStatus::InternalError);
    EXPECT_EQ(afterFailedWrite.revision, handle.revision) << "a failed write hands back the same handle";

    cloud.Settings().failRead = true;
    // One status serves the injected failures of different calls: both the read and the open below
    // answer TimedOut, where the write before this change answered InternalError.
    cloud.Settings().failureStatus = SavedGameStatus::TimedOut;
    Bytes bytes = {1, 2, 3};
    EXPECT_EQ(read(cloud, handle, &bytes), SavedGameStatus::TimedOut);
    EXPECT_TRUE(bytes.empty());

    cloud.Settings().failOpen = true;
    SavedGameStatus status;
    EXPECT_FALSE(open(cloud, "data.dat", &status).IsOpen());
    EXPECT_EQ(status, SavedGameStatus::TimedOut);

    // Resets the three failure flags at once. The handle from before the failures still works, and
    // reading 7, 7 shows that the failed write of 9 never landed.
    cloud.Settings() = settings();
    EXPECT_EQ(read(cloud, handle, &bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, (Bytes{7, 7}));
}

TEST_F(SavedGamesTest, NotSignedInAndUnopenedHandlesAreRefused) {
    bool signedIn = false;
    // The sign-in state is asked for through this function, so flipping signedIn below takes
    // effect on the same instance.
    LocalSavedGames cloud(settings(), [&] { return signedIn; });
    SavedGameStatus status;
    EXPECT_FALSE(open(cloud, "data.dat", &status).IsOpen());
    EXPECT_EQ(status, SavedGameStatus::NotSignedIn);

    signedIn = true;
    SavedGameHandle never;  // not from an open
    Bytes bytes;
    EXPECT_EQ(read(cloud, never, &bytes), SavedGameStatus::InvalidHandle);
    EXPECT_EQ(write(cloud, &never, {1}), SavedGameStatus::InvalidHandle);
    // Setting the open flag by hand is not enough to be accepted. From the cloud folder this name
    // would resolve to "escape" in the temporary folder, which is where the last check looks.
    SavedGameHandle forged{"../escape", 0, true};
    EXPECT_EQ(write(cloud, &forged, {1}), SavedGameStatus::InvalidHandle);
    EXPECT_FALSE(std::filesystem::exists(dir.File("escape")));
}

TEST_F(SavedGamesTest, NamesThatCouldLeaveTheFolderAreRefused) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Two dots in a row are refused even inside a name, as are a leading dot, the ".tmp" ending,
    // spaces and non-ASCII letters. The length limit lies between 100, accepted, and 101, refused.
    // The explicit length of 5 keeps the zero byte inside the string, where a plain literal would
    // end at "nul".
    const std::vector<Case> cases = {
        {"data.dat", true},      {"slot_2-backup~.dat", true}, {"", false},
        {"/etc/passwd", false},  {"a/b", false},               {"a\\b", false},
        {"..", false},           {"../data.dat", false},       {"a..b", false},
        {".hidden", false},      {"data.dat.tmp", false},      {"sp ace", false},
        {std::string("nul\0l", 5), false},                     {std::string(101, 'a'), false},
        {std::string(100, 'a'), true},                         {"d\xc3\xa9j\xc3\xa0", false},
    };
    LocalSavedGames cloud(settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The free function and the open request must agree on every name, so both are checked.
        EXPECT_EQ(IsValidSavedGameName(c.name), c.ok);
        SavedGameStatus status;
        open(cloud, c.name, &status);
        EXPECT_EQ(status, c.ok ? SavedGameStatus::Success : SavedGameStatus::InvalidName);
    }
}

TEST_F(SavedGamesTest, WithoutAFolderSavedGamesLiveInMemory) {
    LocalSavedGames cloud(LocalSavedGamesSettings{});
    SavedGameHandle handle = open(cloud, "data.dat");
    ASSERT_EQ(write(cloud, &handle, {4, 2}), SavedGameStatus::Success);
    Bytes bytes;
    EXPECT_EQ(read(cloud, handle, &bytes), SavedGameStatus::Success);
    EXPECT_EQ(bytes, (Bytes{4, 2}));
}

}  // namespace
