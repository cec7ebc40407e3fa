/*
 * Turns ordered key events into held flags and frame stamps: BeginFrame sets the stamp, then Apply
 * marks each real change with it.
 */
#include "engine/input/keyboard.h"

namespace engine::input {

void Keyboard::BeginFrame(std::uint32_t tick) {
    tick_ = tick;
    downCount_ = 0;
}

bool Keyboard::Apply(const RawEvent& e) {
    if (!Valid(e.key)) return false;
    size_t i = Index(e.key);
    if (e.type == RawEventType::KeyDown) {
        if (held_[i]) return false;  // auto-repeat or a duplicate line
        held_[i] = true;
        ++heldCount_;
        downTick_[i] = tick_;
        // Past the list limit a press still gets its stamp, so only KeysDownThisFrame misses it.
        if (downCount_ < kMaxDownPerFrame) downThisFrame_[downCount_++] = e.key;
        return true;
    }
    if (e.type == RawEventType::KeyUp) {
        if (!held_[i]) return false;
        held_[i] = false;
        --heldCount_;
        upTick_[i] = tick_;
        return true;
    }
    return false;
}

}  // namespace engine::input
