#pragma once
// State of up to kMaxPads controllers, by slot. A slot is filled by a
// PadAdded event (a real pad plugged in, or a replay line) and emptied by
// PadRemoved; buttons held at removal count as released that frame.
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/raw_event.h"

namespace engine::input {

class Gamepads {
public:
    bool IsConnected(int slot) const { return Valid(slot) && pads_[slot].connected; }
    PadKind Kind(int slot) const { return Valid(slot) ? pads_[slot].kind : PadKind::Gamepad; }
    const std::string& Name(int slot) const;
    int ConnectedCount() const { return connectedCount_; }
    bool AnyGamepadOrJoystick() const { return connectedCount_ > 0; }

    bool GetButton(int slot, PadButton b) const { return Valid(slot) && pads_[slot].held[Index(b)]; }
    bool GetButtonDown(int slot, PadButton b) const { return Valid(slot) && pads_[slot].downTick[Index(b)] == tick_; }
    bool GetButtonUp(int slot, PadButton b) const { return Valid(slot) && pads_[slot].upTick[Index(b)] == tick_; }
    float GetAxis(int slot, PadAxis a) const { return Valid(slot) ? pads_[slot].axes[AxisIndex(a)] : 0.0f; }

    // Over every connected pad (slot -1 in the action layer means "any pad").
    bool AnyGetButton(PadButton b) const;
    bool AnyGetButtonDown(PadButton b) const;
    // The value of largest magnitude, and the slot it came from (-1 when all are 0).
    float AnyGetAxis(PadAxis a, int* fromSlot = nullptr) const;
    int FirstButtonHeld(PadButton b) const;  // slot, or -1

    void BeginFrame(std::uint32_t tick) { tick_ = tick; }
    bool Apply(const RawEvent& e);

private:
    struct Pad {
        bool connected = false;
        PadKind kind = PadKind::Gamepad;
        std::string name;
        std::array<bool, kPadButtonCount> held{};
        std::array<std::uint32_t, kPadButtonCount> downTick{};
        std::array<std::uint32_t, kPadButtonCount> upTick{};
        std::array<float, kPadAxisCount> axes{};
    };
    static bool Valid(int slot) { return slot >= 0 && slot < kMaxPads; }
    static size_t Index(PadButton b) { return static_cast<size_t>(b) % kPadButtonCount; }
    static size_t AxisIndex(PadAxis a) { return static_cast<size_t>(a) % kPadAxisCount; }

    std::uint32_t tick_ = 0;
    std::array<Pad, kMaxPads> pads_{};
    int connectedCount_ = 0;
};

}  // namespace engine::input
