/*
 * Keeps the buttons and axes of each pad slot by applying raw events, and answers queries across
 * the slots. Presses and releases are stored as the tick they happened on, so an edge ends by
 * itself when tick_ moves on; BeginFrame must set the new tick before Apply runs. Apply returns
 * true just when state changed.
 */
#include "engine/input/gamepads.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine::input {

const std::string& Gamepads::Name(int slot) const {
    static const std::string kEmpty;
    return Valid(slot) ? pads_[slot].name : kEmpty;
}

bool Gamepads::AnyGetButton(PadButton b) const { return FirstButtonHeld(b) >= 0; }

int Gamepads::FirstButtonHeld(PadButton b) const {
    // No connected check is needed: removal clears held, and button events for an unconnected slot
    // are refused.
    for (int s = 0; s < kMaxPads; ++s)
        if (pads_[s].held[Index(b)]) return s;
    return -1;
}

bool Gamepads::AnyGetButtonDown(PadButton b) const {
    // Down ticks survive removal, so the connected check drops a press from a pad unplugged in the
    // same frame.
    for (const Pad& p : pads_)
        if (p.downTick[Index(b)] == tick_ && p.connected) return true;
    return false;
}

float Gamepads::AnyGetAxis(PadAxis a, int* fromSlot) const {
    float best = 0;
    int bestSlot = -1;
    for (int s = 0; s < kMaxPads; ++s) {
        float v = pads_[s].axes[AxisIndex(a)];
        // Compared by magnitude but kept with its sign: 0.5 and -0.8 give -0.8.
        if (std::fabs(v) > std::fabs(best)) {
            best = v;
            bestSlot = s;
        }
    }
    if (fromSlot) *fromSlot = bestSlot;
    return best;
}

bool Gamepads::Apply(const RawEvent& e) {
    if (!Valid(e.pad)) return false;
    Pad& p = pads_[e.pad];
    switch (e.type) {
        case RawEventType::PadAdded:
            if (p.connected) {
                log::Warning("input: pad slot " + std::to_string(e.pad) + " is already connected; added event ignored");
                return false;
            }
            p = Pad{};
            p.connected = true;
            p.kind = e.padKind;
            p.name = e.name;
            ++connectedCount_;
            return true;
        case RawEventType::PadRemoved:
            if (!p.connected) return false;
            // Stamping the held buttons gives GetButtonUp its edge on the removal frame. Name and
            // kind stay in the slot, since InputSystem::Apply reads them afterwards to describe
            // the removed device.
            for (int i = 0; i < kPadButtonCount; ++i)
                if (p.held[i]) {
                    p.held[i] = false;
                    p.upTick[i] = tick_;
                }
            p.axes = {};
            p.connected = false;
            --connectedCount_;
            return true;
        case RawEventType::PadButtonDown:
        case RawEventType::PadButtonUp: {
            if (!p.connected) return false;
            size_t i = Index(e.padButton);
            bool down = e.type == RawEventType::PadButtonDown;
            if (p.held[i] == down) return false;
            p.held[i] = down;
            (down ? p.downTick[i] : p.upTick[i]) = tick_;
            return true;
        }
        case RawEventType::PadAxisMotion: {
            if (!p.connected) return false;
            float& v = p.axes[AxisIndex(e.padAxis)];
            if (v == e.value) return false;
            v = e.value;
            return true;
        }
        default: return false;
    }
}

}  // namespace engine::input
