/*
 * Sums, merges and prints the time spent in each frame phase. All of it works on one array indexed
 * by the phase enum, so the table's rows come out in the order the phases run. Shares and the
 * closing "frame" row rest on the same sum over all phases.
 */
#include "engine/runtime/frame_profile.h"

namespace engine {

FrameProfile::Duration FrameProfile::Total() const {
    Duration sum{};
    for (Duration d : phases) sum += d;
    return sum;
}

// The frame count is added along with the times, so averages stay weighted: 10 ms over 10 frames
// plus 30 ms over 10 frames prints as 2000 us a frame.
void FrameProfile::Add(const FrameProfile& other) {
    for (int i = 0; i < kFramePhaseCount; ++i) phases[i] += other.phases[i];
    frames += other.frames;
}

const char* FrameProfile::PhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Time: return "time";
        case FramePhase::FrameBegin: return "FrameBegin";
        case FramePhase::SceneOps: return "scene operations";
        case FramePhase::FixedUpdate: return "FixedUpdate";
        case FramePhase::PhysicsStep: return "PhysicsStep";
        case FramePhase::Start: return "Start";
        case FramePhase::Update: return "Update";
        case FramePhase::Routines: return "routines";
        case FramePhase::DelayedCalls: return "delayed calls";
        case FramePhase::AfterUpdate: return "AfterUpdate";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::AfterLateUpdate: return "AfterLateUpdate";
        case FramePhase::Destruction: return "destruction";
        case FramePhase::FrameEnd: return "FrameEnd";
        case FramePhase::Prefs: return "preferences";
    }
    return "?";
}

std::string FrameProfile::Format() const {
    using Ms = std::chrono::duration<double, std::milli>;
    const double total = Ms(Total()).count();
    // An empty profile divides by 1 instead of 0 and prints zeros.
    const double n = frames ? static_cast<double>(frames) : 1.0;
    std::string out;
    char line[128];
    std::snprintf(line, sizeof line, "%-18s %12s %12s %7s\n", "phase", "total ms", "us/frame", "share");
    out += line;
    auto row = [&](const char* name, double ms) {
        // Milliseconds times 1000 over the frames gives microseconds a frame: 30 ms over 60 frames
        // is 500. A zero total prints a share of 0.
        std::snprintf(line, sizeof line, "%-18s %12.3f %12.3f %6.1f%%\n", name, ms, ms * 1000 / n,
                      total > 0 ? ms * 100 / total : 0.0);
        out += line;
    };
    for (int i = 0; i < kFramePhaseCount; ++i) row(PhaseName(static_cast<FramePhase>(i)), Ms(phases[i]).count());
    row("frame", total);
    std::snprintf(line, sizeof line, "%llu frames\n", static_cast<unsigned long long>(frames));
    out += line;
    return out;
}

void FrameProfile::Print(std::FILE* out) const { std::fputs(Format().c_str(), out); }

}  // namespace engine
