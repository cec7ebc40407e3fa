/*
 * Applies mouse events in order, with BeginFrame first clearing the per-frame movement and wheel
 * sums while position and held buttons carry over.
 */
#include "engine/input/mouse.h"

namespace engine::input {

void Mouse::BeginFrame(std::uint32_t tick) {
    tick_ = tick;
    delta_ = {};
    wheel_ = {};
}

bool Mouse::Apply(const RawEvent& e) {
    switch (e.type) {
        case RawEventType::MouseMove: {
            Vec2 p{e.x, e.y};
            if (p == position_) return false;
            // Sums to the net movement: x going 10, 14, 11 within a frame gives 4 - 3 = 1.
            delta_ += p - position_;
            position_ = p;
            return true;
        }
        case RawEventType::MouseWheel:
            wheel_ += Vec2{e.x, e.y};
            return e.x != 0 || e.y != 0;
        case RawEventType::MouseDown: {
            size_t i = Index(e.mouseButton);
            // A repeated press must not renew the stamp.
            if (held_[i]) return false;
            held_[i] = true;
            downTick_[i] = tick_;
            return true;
        }
        case RawEventType::MouseUp: {
            size_t i = Index(e.mouseButton);
            if (!held_[i]) return false;
            held_[i] = false;
            upTick_[i] = tick_;
            return true;
        }
        default: return false;
    }
}

}  // namespace engine::input
