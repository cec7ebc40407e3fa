#pragma once
// The repeat of a held control on real time: nothing on the press itself, a
// first repeat after `firstDelay`, then one every `interval` while held.
namespace engine::input {

struct RepeatTiming {
    float firstDelay = 0.5f;
    float interval = 0.1f;
};

class HeldRepeat {
public:
    // Call once per frame; true on a frame that repeats. `pressedThisFrame`
    // restarts the count (a release and press between two frames).
    bool Update(bool held, bool pressedThisFrame, float unscaledDt, const RepeatTiming& timing) {
        if (!held) {
            wasHeld_ = false;
            return false;
        }
        if (!wasHeld_ || pressedThisFrame) {
            wasHeld_ = true;
            heldTime_ = 0;
            nextAt_ = timing.firstDelay;
            return false;
        }
        heldTime_ += unscaledDt;
        // A little slack so 30 frames of 1/60 s reach 0.5 s despite rounding.
        if (heldTime_ + 1e-4f < nextAt_) return false;
        // One repeat per frame at most; a long frame does not burst.
        nextAt_ += timing.interval > 0 ? timing.interval : 1e9f;
        if (nextAt_ < heldTime_) nextAt_ = heldTime_ + timing.interval;
        return true;
    }
    void Reset() { wasHeld_ = false; }

private:
    bool wasHeld_ = false;
    float heldTime_ = 0;
    float nextAt_ = 0;
};

}  // namespace engine::input
