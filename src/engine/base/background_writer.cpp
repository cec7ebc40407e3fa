/*
 * Moves file writes onto one worker thread, with mutex_ guarding the state both sides share.
 * Submit fills the single waiting_ slot and wakes Run, which takes the job, writes it unlocked and
 * queues an Outcome for Poll. Buffers circulate through spare_, so steady writing can reuse their
 * memory.
 */
#include "engine/base/background_writer.h"

#include <algorithm>

#include "engine/base/files.h"

namespace engine::files {
namespace {
BackgroundWriter::WriteFn& testWrite() {
    static BackgroundWriter::WriteFn fn;
    return fn;
}
}  // namespace

void BackgroundWriter::SetWriteFunctionForTests(WriteFn fn) { testWrite() = std::move(fn); }

BackgroundWriter::BackgroundWriter() {
    // The function is chosen once here, so a later SetWriteFunctionForTests does not affect this
    // writer.
    write_ = testWrite() ? testWrite()
                         : WriteFn([](const std::string& path, const std::vector<std::uint8_t>& bytes, long long failAfter,
                                      std::string* error) {
                               return WriteAtomic(path, bytes.data(), bytes.size(), error, failAfter);
                           });
    worker_ = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::unique_lock lock(mutex_);
        // Waits for the queued job as well as the running one, so a submitted write is not lost by
        // destruction.
        idle_.wait(lock, [this] { return !busy_ && !waiting_; });
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::uint64_t BackgroundWriter::Submit(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        if (waiting_) {
            // The replaced job never reaches the worker, so its outcome is reported here, and its
            // buffer becomes the spare.
            outcomes_.push_back(Outcome{waiting_->ticket, false, true, {}});
            spare_.swap(waiting_->bytes);
        }
        Job job;
        job.ticket = ticket;
        job.path = path;
        job.bytes.swap(bytes);
        job.failAfter = FailWriteAfterBytesForTests();
        waiting_ = std::move(job);
        bytes.swap(spare_);
        bytes.clear();
    }
    wake_.notify_one();
    return ticket;
}

std::optional<BackgroundWriter::Outcome> BackgroundWriter::Poll() {
    std::lock_guard lock(mutex_);
    if (outcomes_.empty()) return std::nullopt;
    // Outcomes can arrive out of order: if job 3 replaces job 2 while job 1 is being written, 2 is
    // recorded before 1. The lowest ticket present goes first.
    auto first = std::min_element(outcomes_.begin(), outcomes_.end(),
                                  [](const Outcome& a, const Outcome& b) { return a.ticket < b.ticket; });
    Outcome out = std::move(*first);
    outcomes_.erase(first);
    return out;
}

void BackgroundWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !waiting_; });
}

bool BackgroundWriter::Idle() const {
    std::lock_guard lock(mutex_);
    return !busy_ && !waiting_;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_; });
        if (!waiting_) {
            if (stop_) return;
            continue;
        }
        Job job = std::move(*waiting_);
        waiting_.reset();
        // Set before unlocking, so Idle and WaitIdle still see work while waiting_ is empty.
        busy_ = true;
        lock.unlock();
        Outcome out;
        out.ticket = job.ticket;
        out.ok = write_(job.path, job.bytes, job.failAfter, &out.error);
        lock.lock();
        outcomes_.push_back(std::move(out));
        // Keeps the larger of the two buffers for a later Submit.
        if (spare_.capacity() < job.bytes.capacity()) spare_.swap(job.bytes);
        busy_ = false;
        if (!waiting_) idle_.notify_all();
    }
}

}  // namespace engine::files
