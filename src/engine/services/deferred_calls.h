#pragma once
// How the local stand-ins answer: a call scheduled now runs inside a later
// Poll (a later frame), never inside the request that scheduled it, so game
// code sees the same timing it would with a real service.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::services {

class DeferredCalls {
public:
    // Runs `call` in the Poll `frames` frames from now; 1 (or less) is the next Poll.
    void After(int frames, std::function<void()> call);
    // Once per frame: runs every call that is due, in the order scheduled.
    // Calls scheduled from inside a call wait for a later Poll.
    void Poll();
    bool Empty() const { return waiting_.empty(); }
    // Drops every waiting call unanswered.
    void Clear() { waiting_.clear(); }

private:
    struct Waiting {
        std::uint64_t dueFrame;
        std::function<void()> call;
    };
    std::vector<Waiting> waiting_;
    std::vector<std::function<void()>> due_;  // scratch, kept to avoid allocating each frame
    std::uint64_t frame_ = 0;
    bool polling_ = false;
};

// The queue a stand-in answers through: its own, or one shared by several
// stand-ins (see Services) so that they all answer on one frame clock, in
// the order asked, and a request made from another stand-in's answer still
// waits for a later frame.
class AnswerQueue {
public:
    explicit AnswerQueue(DeferredCalls* shared = nullptr) : calls_(shared ? shared : &own_) {}
    AnswerQueue(const AnswerQueue&) = delete;
    AnswerQueue& operator=(const AnswerQueue&) = delete;
    void After(int frames, std::function<void()> call) { calls_->After(frames, std::move(call)); }
    // A shared queue is polled by its owner instead.
    void Poll() {
        if (calls_ == &own_) own_.Poll();
    }

private:
    DeferredCalls own_;
    DeferredCalls* calls_;
};

}  // namespace engine::services
