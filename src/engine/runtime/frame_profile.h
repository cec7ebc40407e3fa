#pragma once
// Where the frames' time goes: the wall-clock time of each phase of
// Runtime::Frame, summed over the frames run since the last Reset. The
// runtime fills it only while profiling is on (Runtime::SetProfiling); off,
// a frame costs one branch more. Filling it never allocates; Format does.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// The phases of a frame, in the order they run (see runtime.h).
enum class FramePhase {
    Time,             // time advances, the frame's systems are taken
    FrameBegin,       // systems' FrameBegin (input, web, services, audio, interface events)
    SceneOps,         // scene loads and unloads asked for on earlier frames
    FixedUpdate,      // FixedUpdate of every component, each physics step
    PhysicsStep,      // systems' PhysicsStep: the world steps, contacts are dispatched
    Start,            // Start of the components not yet started
    Update,
    Routines,
    DelayedCalls,
    AfterUpdate,      // systems' AfterUpdate (interface looks, tweens, animators)
    LateUpdate,
    AfterLateUpdate,  // systems' AfterLateUpdate (layout, drawing)
    Destruction,      // deferred destruction, the component list compacted
    FrameEnd,         // systems' FrameEnd
    Prefs,            // preferences written when changed
};
inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::Prefs) + 1;

struct FrameProfile {
    using Duration = std::chrono::steady_clock::duration;

    std::array<Duration, kFramePhaseCount> phases{};  // summed over `frames`
    std::uint64_t frames = 0;

    Duration& operator[](FramePhase p) { return phases[static_cast<int>(p)]; }
    Duration operator[](FramePhase p) const { return phases[static_cast<int>(p)]; }
    Duration Total() const;
    void Reset() { *this = {}; }
    // Adds another profile's frames and times (several runs into one table).
    void Add(const FrameProfile& other);

    static const char* PhaseName(FramePhase p);
    // A table, one line a phase: total milliseconds, microseconds a frame and
    // share of the frame; then the whole frame.
    std::string Format() const;
    void Print(std::FILE* out = stdout) const;
};

}  // namespace engine
