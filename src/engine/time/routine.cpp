/*
 * Links nested coroutines and records what a suspended one waits for. Awaiting a child makes it
 * the leaf of the shared state, and its end makes the parent the leaf again.
 */
#include "engine/time/routine.h"

#include "engine/runtime/runtime.h"
#include "engine/time/routine_state.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) {
        if (p.state) p.state->leaf = p.parent;
        // Returning the handle resumes the parent directly, without nesting another resume() call.
        return p.parent;
    }
    // A routine without a parent has nothing to continue, so control goes back to whoever resumed
    // it.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) {
    promise_type& child = handle_.promise();
    child.parent = awaiting;
    // Sharing the state lets deeper children update the same leaf.
    child.state = awaiting.promise().state;
    awaiting.promise().wait = {};
    awaiting.promise().wait.kind = RoutineWait::Kind::Child;
    if (child.state) child.state->leaf = handle_;
    return handle_;  // the child runs now, until its first wait
}

namespace detail {
void FillNextFrame(RoutineWait& w) {
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = Runtime::Get().frameCount();
}
void FillScaled(RoutineWait& w, double seconds) {
    w = {};
    w.kind = RoutineWait::Kind::ScaledUntil;
    // Stored as an absolute time: waiting 2 seconds at time 10 gives 12.
    w.until = Runtime::Get().time() + seconds;
    w.frame = Runtime::Get().frameCount();
}
void FillReal(RoutineWait& w, double seconds) {
    w = {};
    w.kind = RoutineWait::Kind::RealUntil;
    w.until = Runtime::Get().unscaledTime() + seconds;
    w.frame = Runtime::Get().frameCount();
}
}  // namespace detail

}  // namespace engine
