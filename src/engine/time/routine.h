#pragma once
// Routines: cooperative step sequences on C++20 coroutines, owned by a
// component and resumed once per frame after Update.
//
//   engine::Routine Blink() {
//       for (int i = 0; i < 8; ++i) { Toggle(); co_await engine::NextFrame(); }
//       co_await engine::WaitForSeconds(2);          // scaled time
//       co_await engine::WaitForSecondsRealtime(1);  // unscaled time
//       co_await engine::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();                     // runs it to its end
//       co_await someAsyncOperation;                 // shared_ptr<AsyncOperation>
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct AsyncOperation;
struct RoutineState;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledUntil, RealUntil, Condition, Child, Async };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;
    double until = 0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> op;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;
        bool done = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it at once; the awaiter resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { fill(h.promise().wait); }
    void await_resume() const noexcept {}
};
template <class Fill>
WaitAwaiter<Fill> MakeWait(Fill f) {
    return {std::move(f)};
}
void FillNextFrame(RoutineWait& w);
void FillScaled(RoutineWait& w, double seconds);
void FillReal(RoutineWait& w, double seconds);
}  // namespace detail

inline auto NextFrame() {
    return detail::MakeWait([](RoutineWait& w) { detail::FillNextFrame(w); });
}
inline auto WaitForSeconds(double seconds) {
    return detail::MakeWait([seconds](RoutineWait& w) { detail::FillScaled(w, seconds); });
}
inline auto WaitForSecondsRealtime(double seconds) {
    return detail::MakeWait([seconds](RoutineWait& w) { detail::FillReal(w, seconds); });
}
// Checked once per frame (first on the next frame).
inline auto WaitUntil(std::function<bool()> condition) {
    return detail::MakeWait([c = std::move(condition)](RoutineWait& w) mutable {
        w = {};
        w.kind = RoutineWait::Kind::Condition;
        w.condition = std::move(c);
    });
}

}  // namespace engine
