#pragma once
// Keyboard state per rendered frame. "Down/up this frame" are frame stamps, so
// every reader sees them for exactly one frame and a press and release between
// two frames still shows as both.
#include <array>
#include <cstdint>
#include <span>

#include "engine/input/raw_event.h"

namespace engine::input {

class Keyboard {
public:
    bool GetKey(Key key) const { return Valid(key) && held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return Valid(key) && downTick_[Index(key)] == tick_; }
    bool GetKeyUp(Key key) const { return Valid(key) && upTick_[Index(key)] == tick_; }
    bool AnyKey() const { return heldCount_ > 0; }
    bool AnyKeyDown() const { return downCount_ > 0; }
    // In the order they went down; at most kMaxDownPerFrame are listed.
    std::span<const Key> KeysDownThisFrame() const { return {downThisFrame_.data(), downCount_}; }

    // Input's own steps: start a frame, then apply its events in order.
    void BeginFrame(std::uint32_t tick);
    bool Apply(const RawEvent& e);  // true when the state changed

    static constexpr size_t kMaxDownPerFrame = 16;

private:
    static bool Valid(Key key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCount; }
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    std::uint32_t tick_ = 0;
    std::array<bool, kKeyCount> held_{};
    std::array<std::uint32_t, kKeyCount> downTick_{};
    std::array<std::uint32_t, kKeyCount> upTick_{};
    std::array<Key, kMaxDownPerFrame> downThisFrame_{};
    size_t downCount_ = 0;
    int heldCount_ = 0;
};

}  // namespace engine::input
