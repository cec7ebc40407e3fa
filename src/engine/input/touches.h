#pragma once
// Fingers on the screen. Positions are normalised to 0..1 over the window
// (y down). A finger that lifted this frame stays listed, marked ended, until
// the next frame.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/base/math.h"
#include "engine/input/raw_event.h"

namespace engine::input {

struct Finger {
    std::int64_t id = 0;
    Vec2 position;
    Vec2 startPosition;
    bool down = false;  // on the screen now
    bool began = false; // touched down this frame
    bool ended = false; // lifted this frame
};

class Touches {
public:
    static constexpr int kMaxFingers = 10;

    int Count() const { return count_; }                      // fingers on the screen
    bool AnyBeganThisFrame() const { return beganTick_ == tick_; }
    // "Some touch began this frame while exactly `count` touches are on the screen."
    bool IsTap(int count) const { return AnyBeganThisFrame() && count_ == count; }

    // Fingers by slot 0..kMaxFingers-1: a slot holds a finger that is down or
    // ended this frame (check `down`/`ended`); an empty slot reads as id 0, neither.
    Finger Get(int slot) const;
    std::optional<Finger> Find(std::int64_t id) const;  // down or ended this frame

    void BeginFrame(std::uint32_t tick) { tick_ = tick; }
    bool Apply(const RawEvent& e);

private:
    struct Slot {
        Finger finger;
        bool used = false;
        std::uint32_t beganTick = 0, endedTick = 0;
    };
    int FindSlot(std::int64_t id) const;
    bool Listed(const Slot& s) const { return s.used && (s.finger.down || s.endedTick == tick_); }

    std::uint32_t tick_ = 0, beganTick_ = 0;
    std::array<Slot, kMaxFingers> slots_{};
    int count_ = 0;
};

}  // namespace engine::input
