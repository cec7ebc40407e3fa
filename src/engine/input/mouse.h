#pragma once
// Mouse state per rendered frame: buttons, position in window pixels, the
// movement and wheel steps gathered since the previous frame.
#include <array>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/input/raw_event.h"

namespace engine::input {

class Mouse {
public:
    bool GetButton(MouseButton b) const { return held_[Index(b)]; }
    bool GetButtonDown(MouseButton b) const { return downTick_[Index(b)] == tick_; }
    bool GetButtonUp(MouseButton b) const { return upTick_[Index(b)] == tick_; }
    Vec2 Position() const { return position_; }  // window pixels, y down
    Vec2 Delta() const { return delta_; }        // movement this frame
    Vec2 Wheel() const { return wheel_; }        // wheel steps this frame (y positive away from the user)

    void BeginFrame(std::uint32_t tick);
    bool Apply(const RawEvent& e);

private:
    static size_t Index(MouseButton b) { return static_cast<size_t>(b) % kMouseButtonCount; }

    std::uint32_t tick_ = 0;
    std::array<bool, kMouseButtonCount> held_{};
    std::array<std::uint32_t, kMouseButtonCount> downTick_{};
    std::array<std::uint32_t, kMouseButtonCount> upTick_{};
    Vec2 position_, delta_, wheel_;
};

}  // namespace engine::input
