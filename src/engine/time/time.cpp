/*
 * Forwards the Time calls defined here to whatever Runtime::Get() returns at that moment, so Time
 * keeps no clock of its own, and SetTimeScale() goes through the same route as the readers.
 */
#include "engine/time/time.h"

#include "engine/runtime/runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Runtime::Get().unscaledDeltaTime(); }
float Time::timeScale() { return Runtime::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Runtime::Get().SetTimeScale(scale); }
double Time::time() { return Runtime::Get().time(); }
double Time::unscaledTime() { return Runtime::Get().unscaledTime(); }
double Time::realtimeSinceStartup() { return Runtime::Get().realtimeSinceStartup(); }
double Time::fixedTime() { return Runtime::Get().fixedTime(); }
std::uint64_t Time::frameCount() { return Runtime::Get().frameCount(); }
bool Time::inFixedTimeStep() { return Runtime::Get().inFixedStep(); }

}  // namespace engine
