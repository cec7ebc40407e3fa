#pragma once
// Shared helpers: a replay text played into a fresh InputSystem, one frame at a time.
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"

namespace engine::input::testing {

constexpr float kDt = 1.0f / 60.0f;

inline void Play(InputSystem& input, std::string_view text) { input.PlayScript(ParseReplay(text, "test")); }

// Runs BeginFrame for frames first..last inclusive.
inline void RunFrames(InputSystem& input, std::uint64_t first, std::uint64_t last, float dt = kDt) {
    for (std::uint64_t f = first; f <= last; ++f) input.BeginFrame(f, dt);
}

}  // namespace engine::input::testing
