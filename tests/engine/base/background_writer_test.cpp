/*
 * Checks the queueing of the background writer against a fake disk whose progress the test
 * controls. SlowDisk blocks the worker inside the write function until Allow raises the limit, and
 * WaitStarted lets the test continue only once a write is really under way, so the order of events
 * does not depend on timing. The write function is a static hook: it is set before a writer is
 * built and cleared straight after. A last step uses the real disk.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "engine/base/background_writer.h"
#include "engine/base/files.h"
#include "temp_dir.h"

using engine::files::BackgroundWriter;

namespace {

// A disk that holds every write until it is let go, and can be made to fail.
struct SlowDisk {
    std::mutex m;
    std::condition_variable cv;
    // Both are running totals, guarded by m: a write may finish once allowed has reached the value
    // of started. Allow therefore takes a total and not an increment.
    int started = 0, allowed = 0;
    bool fail = false;
    std::vector<std::string> written;

    BackgroundWriter::WriteFn Fn() {
        // The function keeps a pointer to this SlowDisk, so the disk must outlive the writer that
        // uses it. The tests declare the disk first for that reason.
        return [this](const std::string&, const std::vector<std::uint8_t>& bytes, long long, std::string* error) {
            std::unique_lock lock(m);
            ++started;
            cv.notify_all();
            // The wait gives up the mutex, which is what lets Allow and WaitStarted get in while
            // the write is held.
            cv.wait(lock, [&] { return allowed >= started; });
            if (fail) {
                *error = "the disk is full";
                return false;
            }
            written.emplace_back(bytes.begin(), bytes.end());
            return true;
        };
    }
    void WaitStarted(int n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started >= n; });
    }
    void Allow(int n) {
        std::lock_guard lock(m);
        allowed = n;
        cv.notify_all();
    }
};

std::vector<std::uint8_t> Bytes(const char* text) { return std::vector<std::uint8_t>(text, text + std::strlen(text)); }

}  // namespace

TEST(BackgroundWriter, ANewerWriteReplacesTheWaitingOneAndOutcomesComeInOrder) {
    SlowDisk disk;
    BackgroundWriter::SetWriteFunctionForTests(disk.Fn());
    {
        BackgroundWriter writer;
        // The writer is already built and must go on using the fake disk, so clearing the hook
        // here affects only writers made later.
        BackgroundWriter::SetWriteFunctionForTests(nullptr);
        auto a = Bytes("first"), b = Bytes("second"), c = Bytes("third");
        const auto ta = writer.Submit("p", a);
        disk.WaitStarted(1);  // "first" is under way
        const auto tb = writer.Submit("p", b);
        const auto tc = writer.Submit("p", c);  // replaces "second", which never started
        // Submit takes the contents and leaves the caller's vector empty, also for the write that
        // ends up dropped.
        EXPECT_TRUE(a.empty() && b.empty() && c.empty());
        EXPECT_FALSE(writer.Idle());
        // Two is enough for three submits: "second" never reaches the disk, so "third" is the
        // second write to start.
        disk.Allow(2);
        writer.WaitIdle();
        EXPECT_EQ(disk.written, (std::vector<std::string>{"first", "third"}));
        std::vector<std::uint64_t> tickets;
        std::vector<bool> dropped;
        while (auto out = writer.Poll()) {
            tickets.push_back(out->ticket);
            dropped.push_back(out->dropped);
            EXPECT_EQ(out->ok, !out->dropped);
        }
        // The dropped write still gets an outcome, in its place by ticket, so a caller can account
        // for each ticket it holds.
        EXPECT_EQ(tickets, (std::vector<std::uint64_t>{ta, tb, tc}));
        EXPECT_EQ(dropped, (std::vector<bool>{false, true, false}));
    }
}

TEST(BackgroundWriter, AFailingDiskIsReportedWithItsReasonAndDestructionWaits) {
    SlowDisk disk;
    disk.fail = true;
    BackgroundWriter::SetWriteFunctionForTests(disk.Fn());
    auto writer = std::make_unique<BackgroundWriter>();
    BackgroundWriter::SetWriteFunctionForTests(nullptr);
    auto a = Bytes("x");
    writer->Submit("p", a);
    disk.WaitStarted(1);
    EXPECT_FALSE(writer->Poll());  // nothing until the write is done
    disk.Allow(1);
    writer->WaitIdle();
    auto out = writer->Poll();
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->ok);
    EXPECT_EQ(out->error, "the disk is full");

    // The real disk: the file is whole once the writer is gone.
    test_support::TempDir dir;
    // The hook was cleared above, so this writer uses the real write function.
    auto real = std::make_unique<BackgroundWriter>();
    auto bytes = Bytes("landed");
    real->Submit(dir.File("data.dat"), bytes);
    // No WaitIdle here: the destructor itself has to finish the pending write before it returns.
    real.reset();
    EXPECT_EQ(engine::files::ReadText(dir.File("data.dat")), "landed");
}
