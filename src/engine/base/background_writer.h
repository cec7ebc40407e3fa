#pragma once
// BackgroundWriter: crash-safe file replacements (files::WriteAtomic) done on
// one worker thread, so the frame that asks for a write does not wait for the
// disk's syncs. This is the one place the game's files are touched off the
// frame thread, and only the write, sync and rename run there: the caller
// hands over finished bytes and learns the outcome by polling on its own
// thread at a fixed point of its frame.
//
// At most one job waits behind the one under way; a newer job replaces the
// waiting one (its bytes are the newer state), and the replaced job is
// reported as dropped. Destruction waits for the work under way.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::files {

class BackgroundWriter {
public:
    struct Outcome {
        std::uint64_t ticket = 0;
        bool ok = false;
        bool dropped = false;  // replaced by a newer job before it started
        std::string error;
    };
    // Writes `bytes` to `path`; true on success, else `error` says why. Runs on
    // the worker. The default is files::WriteAtomic.
    using WriteFn = std::function<bool(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                       long long failAfter, std::string* error)>;

    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues a write of `bytes` (taken by swap: `bytes` comes back holding a
    // recycled buffer, cleared) and returns its ticket (from 1).
    std::uint64_t Submit(const std::string& path, std::vector<std::uint8_t>& bytes);
    // The next outcome, if any (in ticket order).
    std::optional<Outcome> Poll();
    // Blocks until nothing is waiting or under way.
    void WaitIdle();
    bool Idle() const;

    // Test seam: the write every writer created afterwards uses (null: the real one).
    static void SetWriteFunctionForTests(WriteFn fn);

private:
    struct Job {
        std::uint64_t ticket = 0;
        std::string path;
        std::vector<std::uint8_t> bytes;
        long long failAfter = -1;
    };
    void Run();

    WriteFn write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> waiting_;
    bool busy_ = false;
    bool stop_ = false;
    std::vector<Outcome> outcomes_;
    std::vector<std::uint8_t> spare_;
    std::uint64_t nextTicket_ = 1;
    std::thread worker_;  // last: starts once the rest is set up
};

}  // namespace engine::files
