#pragma once
// Frame time. Scaled time follows the time scale (0 stops it, and with it the
// physics steps, scaled waits and delayed calls); unscaled time is real frame
// time. A time scale written during a frame applies from the next frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // physics runs at 50 Hz of scaled time
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // Inside a physics step this is the fixed step, as gameplay code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();               // scaled seconds since start ("game time")
    static double unscaledTime();       // unscaled seconds since start
    static double realtimeSinceStartup();
    static double fixedTime();          // scaled time of the current/last physics step
    static std::uint64_t frameCount();  // frames rendered since start
    static bool inFixedTimeStep();
};

}  // namespace engine
