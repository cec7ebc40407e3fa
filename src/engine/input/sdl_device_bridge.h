#pragma once
// Turns SDL events into raw events, and owns the SDL controllers and
// joysticks that are open. Pads get the lowest free slot when they attach.
// Works on plain SDL_Event values, so nothing here needs SDL initialised
// unless a real device attaches.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "engine/input/gamepads.h"
#include "engine/input/raw_event.h"

namespace engine::input {

class SdlDeviceBridge {
public:
    SdlDeviceBridge() = default;
    ~SdlDeviceBridge();
    SdlDeviceBridge(const SdlDeviceBridge&) = delete;
    SdlDeviceBridge& operator=(const SdlDeviceBridge&) = delete;

    // Appends the raw events for one SDL event (none for events input ignores).
    // `pads` tells which slots are taken by other sources (replayed pads).
    void Translate(const SDL_Event& ev, const Gamepads& pads, std::vector<RawEvent>& out);

    // Rumble on the pad in `slot`, intensities 0..1; false (and nothing
    // happens) when the slot has no real device or the device cannot rumble.
    bool Rumble(int slot, float low, float high, std::uint32_t milliseconds);
    void CloseAll();

private:
    struct Open {
        bool used = false;
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        SDL_Joystick* joystick = nullptr;  // plain joysticks only
    };
    int SlotOf(SDL_JoystickID id) const;
    int FreeSlot(const Gamepads& pads) const;
    void Close(int slot);
    void AddDevice(int deviceIndex, bool asController, const Gamepads& pads, std::vector<RawEvent>& out);

    std::array<Open, kMaxPads> open_{};
};

}  // namespace engine::input
