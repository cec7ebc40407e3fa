/*
 * Runs queued calls on a frame counter that Poll advances.
 */
#include "engine/services/deferred_calls.h"

#include <algorithm>

namespace engine::services {

void DeferredCalls::After(int frames, std::function<void()> call) {
    // At frame 10, a delay of 0 or 1 is due at 11.
    waiting_.push_back({frame_ + static_cast<std::uint64_t>(std::max(frames, 1)), std::move(call)});
}

void DeferredCalls::Poll() {
    // A nested Poll must neither advance the clock nor disturb due_ while it is being run.
    if (polling_) return;
    ++frame_;
    if (waiting_.empty()) return;
    polling_ = true;
    std::size_t kept = 0;
    // Compacts in place, keeping order: at frame 5, due frames 5, 8, 5, 9 leave 8, 9.
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        if (waiting_[i].dueFrame <= frame_) {
            due_.push_back(std::move(waiting_[i].call));
        } else {
            if (kept != i) waiting_[kept] = std::move(waiting_[i]);
            ++kept;
        }
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(kept), waiting_.end());
    // Run from the scratch list: a call may schedule more (into waiting_).
    for (auto& call : due_) call();
    due_.clear();
    polling_ = false;
}

}  // namespace engine::services
