// The store keeps the player's file safe: other versions are copied aside,
// a file the system will not give us is never written over, and writes land
// off the frame thread yet report on it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/background_writer.h"
#include "expect_logged_errors.h"
#include "save_fixture.h"

using namespace persistence::save;
using namespace persistence::save::test;
using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {

bool LoggedAt(const engine::LogCapture& log, engine::LogLevel level, std::string_view fragment) {
    for (const auto& e : log.Entries())
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Refuses to read one path, as a disk with a bad sector or a file of another
// user would (root reads any file, so the tests inject the fault).
struct RefusingReader : engine::files::FileReader {
    std::string refused;
    engine::files::ReadResult Read(const std::string& path, const engine::files::ReadOptions& options) override {
        if (path != refused) return engine::files::SystemReader().Read(path, options);
        engine::files::ReadResult r;
        r.status = engine::files::ReadResult::Status::Failed;
        r.error = "cannot read \"" + path + "\": Input/output error";
        return r;
    }
};

// A disk that holds each write until the test lets it go, then writes it for real.
struct SlowDisk {
    std::mutex m;
    std::condition_variable cv;
    int started = 0, allowed = 0;
    bool fail = false;

    engine::files::BackgroundWriter::WriteFn Fn() {
        return [this](const std::string& path, const std::vector<std::uint8_t>& bytes, long long, std::string* error) {
            {
                std::unique_lock lock(m);
                ++started;
                cv.notify_all();
                cv.wait(lock, [&] { return allowed >= started; });
                if (fail) {
                    *error = "No space left on device";
                    return false;
                }
            }
            return engine::files::WriteAtomic(path, bytes.data(), bytes.size(), error);
        };
    }
    void WaitStarted(int n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started >= n; });
    }
    void AllowAll() {
        std::lock_guard lock(m);
        allowed = 1 << 30;
        cv.notify_all();
    }
};

struct SafetyFixture : SaveFixture {
    ~SafetyFixture() override {
        rt.reset();
        engine::files::SetReaderForTests(nullptr);
        engine::files::BackgroundWriter::SetWriteFunctionForTests(nullptr);
        ReadWriteSaveManager::SetWaitForWritesEachFrame(true);
    }
};

}  // namespace

TEST_F(SafetyFixture, AnOtherVersionIsCopiedAsideBeforeAnythingReplacesIt) {
    // Threshold as shipped: the store's own traces are not written, the warning is.
    DebugPlus::SetLogType(LogTypeGame::Gameplay);
    const std::vector<std::uint8_t> older = WriteContainer(Sample(0));   // version 1 with its low byte flipped
    const std::vector<std::uint8_t> newer = WriteContainer(Sample(257)); // and with its second byte flipped

    Put(older);
    ReadWriteSaveManager* store = Boot();
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Warning, "has data version 0, older than this game's 1"));
    EXPECT_EQ(engine::files::ReadBytes(File() + ".older"), older);
    EXPECT_TRUE(store->Ints().empty());
    EXPECT_EQ(OnDisk().version, 1);

    rt.reset();
    Put(newer);
    log.Clear();
    store = Boot();
    EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Warning, "has data version 257, newer than this game's 1"));
    EXPECT_EQ(store->GetData("hearts", 0, false), 12);  // loaded as it is
    EXPECT_EQ(engine::files::ReadBytes(File() + ".newer"), newer);
    store->SetData("hearts", 13, true);
    EXPECT_EQ(OnDisk().version, 1);
    EXPECT_EQ(engine::files::ReadBytes(File() + ".newer"), newer);  // the copy outlives the rewrite
    EXPECT_EQ(engine::files::ReadBytes(File() + ".older"), older);

    // The Part's own line keeps its words at the chatty threshold.
    rt.reset();
    DebugPlus::SetLogType(LogTypeGame::All);
    Put(older);
    log.Clear();
    Boot();
    EXPECT_TRUE(Logged("Save data version (0) does not match current data version (1). Wiping save data..."));
    EXPECT_EQ(engine::files::ReadBytes(File() + ".older.1"), older);  // rotated like the damaged copies
}

TEST_F(SafetyFixture, AFileTheSystemWillNotGiveIsLeftAloneAndTheSessionPlaysInMemory) {
    test_support::ExpectLoggedErrors expectErrors("cannot be read");
    RefusingReader reader;
    reader.refused = File();
    const std::vector<std::uint8_t> saved = WriteContainer(Sample(1));
    struct Case {
        const char* name;
        bool folderInItsPlace;
    } cases[] = {{"an I/O error", false}, {"a folder in its place", true}};
    for (const Case& c : cases) {
        rt.reset();
        fs::remove_all(File());
        if (c.folderInItsPlace) {
            fs::create_directories(File() + "/inside");
            engine::files::SetReaderForTests(nullptr);
        } else {
            Put(saved);
            engine::files::SetReaderForTests(&reader);
        }
        log.Clear();
        ReadWriteSaveManager* store = Boot();
        int writes = 0;
        store->OnWrite.Add([&] { ++writes; });
        EXPECT_TRUE(LoggedAt(log, engine::LogLevel::Error, "cannot be read")) << c.name;
        EXPECT_TRUE(c.folderInItsPlace ? Logged("is not a regular file") : Logged("Input/output error")) << c.name;
        EXPECT_FALSE(Logged("messed with")) << c.name;
        EXPECT_FALSE(store->WritesToDisk()) << c.name;

        store->SetData("hearts", 40, true);
        store->Wipe();
        store->SetData("keys", 2, true);
        store->Flush();
        rt->Frames(2);
        EXPECT_EQ(writes, 0) << c.name;
        EXPECT_FALSE(Logged("Wrote save file")) << c.name;
        EXPECT_EQ(store->GetData("keys", 0, false), 2) << c.name;  // kept in memory
        if (c.folderInItsPlace) EXPECT_TRUE(fs::is_directory(File() + "/inside")) << c.name;
        else EXPECT_EQ(engine::files::ReadBytes(File()), saved) << c.name;
        EXPECT_FALSE(fs::exists(File() + ".damaged")) << c.name;
    }
}

TEST_F(SafetyFixture, AWriteIsSeenInTheFrameAfterItWasAskedFor) {
    ReadWriteSaveManager* store = Boot();
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    rt->Frames(5);
    const std::int32_t count = store->dataContainer.count;
    log.Clear();
    store->SetData("hearts", 8, true);
    EXPECT_EQ(writes, 0);  // under way, not reported yet
    EXPECT_FALSE(Logged("Wrote save file"));
    EXPECT_EQ(store->dataContainer.count, count);
    rt->Frames(1);  // the frame's poll waits for it (the default, and headless)
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(Logged("Wrote save file to"));
    EXPECT_EQ(store->dataContainer.count, count + 5);
    EXPECT_EQ(OnDisk().count, count + 5);
}

TEST_F(SafetyFixture, OnASlowDiskTheFrameGoesOnAndTheNewestWriteWins) {
    Put(WriteContainer(Sample(1)));  // no write at start
    SlowDisk disk;
    engine::files::BackgroundWriter::SetWriteFunctionForTests(disk.Fn());
    ReadWriteSaveManager::SetWaitForWritesEachFrame(false);  // the windowed game
    ReadWriteSaveManager* store = Boot();
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });

    store->SetData("hearts", 20, true);
    disk.WaitStarted(1);
    rt->Frames(3);  // the disk holds the write; frames are not held
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(store->dataContainer.count, 77);
    store->SetData("hearts", 21, true);
    store->SetData("hearts", 22, true);  // replaces 21, which never started

    // Read waits for the last write, so the title never reads a stale file.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        disk.AllowAll();
    });
    store->Read();
    letGo.join();
    EXPECT_EQ(store->GetData("hearts", 0, false), 22);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(OnDisk().count, store->dataContainer.count);

    // A failing disk: an error, the old file, no count and no OnWrite.
    test_support::ExpectLoggedErrors expectErrors("Could not write the save file");
    const auto before = Bytes();
    disk.fail = true;
    log.Clear();
    store->SetData("hearts", 99, true);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(Logged("No space left on device"));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(store->dataContainer.count, OnDisk().count);
}
