/*
 * Tracks fingers in a fixed set of slots by applying touch events one at a time. Begin and end are
 * stored as the tick they happened on, and Get compares those ticks with the current one, so the
 * flags expire when BeginFrame supplies a new tick and nothing has to be cleared. BeginFrame must
 * therefore run before a frame's events are applied.
 */
#include "engine/input/touches.h"

namespace engine::input {

Finger Touches::Get(int index) const {
    if (index < 0 || index >= kMaxFingers || !Listed(slots_[index])) return {};
    Finger f = slots_[index].finger;
    f.began = slots_[index].beganTick == tick_;
    f.ended = slots_[index].endedTick == tick_;
    return f;
}

std::optional<Finger> Touches::Find(std::int64_t id) const {
    int i = FindSlot(id);
    if (i < 0) return std::nullopt;
    return Get(i);
}

int Touches::FindSlot(std::int64_t id) const {
    for (int i = 0; i < kMaxFingers; ++i)
        if (Listed(slots_[i]) && slots_[i].finger.id == id) return i;
    return -1;
}

// Returns true only when the event changed something. Moves and lifts for a finger that is not
// down, and moves to the same position, return false.
bool Touches::Apply(const RawEvent& e) {
    int i = FindSlot(e.finger);
    Vec2 p{e.x, e.y};
    switch (e.type) {
        case RawEventType::TouchDown: {
            if (i >= 0 && slots_[i].finger.down) {  // a repeated down is a move
                if (slots_[i].finger.position == p) return false;
                slots_[i].finger.position = p;
                return true;
            }
            // Prefer a free slot; one that ended this frame is kept listed if possible.
            int free = -1;
            for (int s = 0; s < kMaxFingers && free < 0; ++s)
                if (!Listed(slots_[s])) free = s;
            // This second pass takes over a finger that has already lifted. Its TouchUp has
            // lowered count_, so the increment below keeps count_ equal to the number of fingers
            // down.
            for (int s = 0; s < kMaxFingers && free < 0; ++s)
                if (!slots_[s].finger.down) free = s;
            if (free < 0) return false;  // more fingers than we track
            Slot& slot = slots_[free];
            slot = Slot{};
            slot.used = true;
            slot.finger.id = e.finger;
            slot.finger.position = slot.finger.startPosition = p;
            slot.finger.down = true;
            slot.beganTick = beganTick_ = tick_;
            ++count_;
            return true;
        }
        case RawEventType::TouchMove:
            if (i < 0 || !slots_[i].finger.down || slots_[i].finger.position == p) return false;
            slots_[i].finger.position = p;
            return true;
        case RawEventType::TouchUp:
            if (i < 0 || !slots_[i].finger.down) return false;
            slots_[i].finger.down = false;
            slots_[i].endedTick = tick_;
            --count_;
            return true;
        default: return false;
    }
}

}  // namespace engine::input
