/*
 * Keeps a fixed table of opened SDL devices and turns each SDL event into zero or more raw events
 * appended to the caller's list. Attach events go through AddDevice, which opens the device,
 * stores it under a slot and announces that slot. Later pad events carry only SDL's instance id,
 * so SlotOf maps them back to the slot, and an id that is not in the table is dropped. Close
 * releases the handles and frees the entry, and it runs on removal, on reopening and from the
 * destructor. Keyboard, mouse and touch events need no state here.
 */
#include "engine/input/sdl_device_bridge.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"

namespace engine::input {
namespace {

// Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the clamp
// brings back to -1, while 32767 gives exactly 1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlDeviceBridge::~SdlDeviceBridge() { CloseAll(); }

int SdlDeviceBridge::SlotOf(SDL_JoystickID id) const {
    for (int s = 0; s < kMaxPads; ++s)
        if (open_[s].used && open_[s].id == id) return s;
    return -1;
}

// A slot must be free on both sides. The open_ test covers pads opened here whose added event has
// not reached `pads` yet, and the `pads` test covers slots held by another source. A slot closed
// here is therefore not handed out again while `pads` still shows it connected.
int SdlDeviceBridge::FreeSlot(const Gamepads& pads) const {
    for (int s = 0; s < kMaxPads; ++s)
        if (!open_[s].used && !pads.IsConnected(s)) return s;
    return -1;
}

void SdlDeviceBridge::Close(int slot) {
    Open& o = open_[slot];
    if (o.controller) SDL_GameControllerClose(o.controller);
    if (o.joystick) SDL_JoystickClose(o.joystick);
    // Resetting the whole entry clears `used` and both pointers, so a second Close cannot release
    // a handle twice and SlotOf stops matching the old id.
    o = Open{};
}

void SdlDeviceBridge::CloseAll() {
    for (int s = 0; s < kMaxPads; ++s)
        if (open_[s].used) Close(s);
}

void SdlDeviceBridge::AddDevice(int deviceIndex, bool asController, const Gamepads& pads, std::vector<RawEvent>& out) {
    // The device index is only meaningful while handling an attach event. The instance id stays
    // with the device until it is unplugged, so that is what the table stores.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    int slot = SlotOf(id);
    if (slot >= 0) {
        // SDL says "controller" for a joystick we opened plainly when a mapping
        // for it arrives later: reopen it as a gamepad in the same slot.
        if (!asController || open_[slot].controller) return;
        // The old handle is released and its removal announced before the new open. If that open
        // then fails, the slot is simply empty and listeners have already been told. Reusing
        // `slot` directly also avoids FreeSlot, which would refuse it while `pads` still lists the
        // old pad.
        Close(slot);
        out.push_back(RawEvent::PadRemovedEvent(slot));
    } else {
        slot = FreeSlot(pads);
    }
    if (slot < 0) {
        log::Warning("input: more than " + std::to_string(kMaxPads) + " controllers attached; one is ignored");
        return;
    }
    // The entry is built in a local and copied into open_ only after the open succeeds, so the
    // early returns below leave the slot unused.
    Open o;
    o.id = id;
    std::string name;
    if (asController) {
        o.controller = SDL_GameControllerOpen(deviceIndex);
        if (!o.controller) {
            log::Warning(std::string("input: cannot open controller: ") + SDL_GetError());
            return;
        }
        if (const char* n = SDL_GameControllerName(o.controller)) name = n;
    } else {
        o.joystick = SDL_JoystickOpen(deviceIndex);
        if (!o.joystick) {
            log::Warning(std::string("input: cannot open joystick: ") + SDL_GetError());
            return;
        }
        if (const char* n = SDL_JoystickName(o.joystick)) name = n;
    }
    // From here the table owns the handle, and exactly one of controller and joystick is set.
    // Close and Rumble rely on that to pick the SDL call.
    o.used = true;
    open_[slot] = o;
    log::Info("input: " + std::string(asController ? "controller" : "joystick") + " '" + name + "' in slot " +
              std::to_string(slot));
    out.push_back(RawEvent::PadAddedEvent(slot, asController ? PadKind::Gamepad : PadKind::Joystick, name));
}

void SdlDeviceBridge::Translate(const SDL_Event& ev, const Gamepads& pads, std::vector<RawEvent>& out) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys make SDL send further key-down events marked as repeats. Dropping them
            // leaves one down event per press.
            if (ev.key.repeat) return;
            Key k = KeyFromScancode(ev.key.keysym.scancode);
            if (k == Key::None) return;
            out.push_back(ev.type == SDL_KEYDOWN ? RawEvent::KeyDownEvent(k) : RawEvent::KeyUpEvent(k));
            return;
        }
        case SDL_MOUSEMOTION: {
            RawEvent e = RawEvent::MouseMoveEvent(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            // SDL can synthesise mouse events from touches. They are passed on with a mark, so
            // consumers can tell them from a real mouse and not count the same touch twice.
            e.fromTouch = ev.motion.which == SDL_TOUCH_MOUSEID;
            out.push_back(e);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            auto b = MouseButtonFromSdl(ev.button.button);
            if (!b) return;
            bool fromTouch = ev.button.which == SDL_TOUCH_MOUSEID;
            // The press happens where the button event says, even without a motion event before it.
            RawEvent move = RawEvent::MouseMoveEvent(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            move.fromTouch = fromTouch;
            out.push_back(move);
            RawEvent e = RawEvent::MouseButtonEvent(*b, ev.type == SDL_MOUSEBUTTONDOWN);
            e.fromTouch = fromTouch;
            out.push_back(e);
            return;
        }
        case SDL_MOUSEWHEEL: {
            // The precise values keep fractions of a wheel step. A flipped direction means the
            // system reversed the values, so negating them gives the same sign convention on every
            // setup.
            float dx = ev.wheel.preciseX, dy = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { dx = -dx; dy = -dy; }
            RawEvent e = RawEvent::MouseWheelEvent(dx, dy);
            e.fromTouch = ev.wheel.which == SDL_TOUCH_MOUSEID;
            out.push_back(e);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            float x = std::clamp(ev.tfinger.x, 0.0f, 1.0f), y = std::clamp(ev.tfinger.y, 0.0f, 1.0f);
            std::int64_t id = static_cast<std::int64_t>(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                out.push_back(RawEvent::TouchEvent(RawEventType::TouchDown, id, x, y));
            } else {
                // Lifting a finger sends a move first, because the up event carries no position.
                // Without it, movement since the last motion event would be lost.
                out.push_back(RawEvent::TouchEvent(RawEventType::TouchMove, id, x, y));
                if (ev.type == SDL_FINGERUP) out.push_back(RawEvent::TouchEvent(RawEventType::TouchUp, id));
            }
            return;
        }
        case SDL_JOYDEVICEADDED:
            // Controllers also send SDL_CONTROLLERDEVICEADDED; open them from that one.
            if (!SDL_IsGameController(ev.jdevice.which)) AddDevice(ev.jdevice.which, false, pads, out);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            AddDevice(ev.cdevice.which, true, pads, out);
            return;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Removal events carry an instance id in `which`, unlike the added events above, where
            // it is a device index.
            int slot = SlotOf(ev.type == SDL_JOYDEVICEREMOVED ? ev.jdevice.which : ev.cdevice.which);
            if (slot < 0) return;  // the second of the pair, or never opened
            Close(slot);
            log::Info("input: pad in slot " + std::to_string(slot) + " removed");
            out.push_back(RawEvent::PadRemovedEvent(slot));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int slot = SlotOf(ev.cbutton.which);
            // The upper bound is checked before the cast, so a button number beyond PadButton
            // never becomes an enum value.
            if (slot < 0 || ev.cbutton.button >= kPadButtonCount) return;
            out.push_back(RawEvent::PadButtonEvent(slot, static_cast<PadButton>(ev.cbutton.button),
                                                   ev.type == SDL_CONTROLLERBUTTONDOWN));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int slot = SlotOf(ev.caxis.which);
            if (slot < 0 || ev.caxis.axis >= kPadAxisCount) return;
            out.push_back(RawEvent::PadAxisEvent(slot, static_cast<PadAxis>(ev.caxis.axis), AxisValue(ev.caxis.value)));
            return;
        }
        default: return;
    }
}

bool SdlDeviceBridge::Rumble(int slot, float low, float high, std::uint32_t milliseconds) {
    if (slot < 0 || slot >= kMaxPads || !open_[slot].used) return false;
    // Clamping comes before the cast because converting an out-of-range float to Uint16 is
    // undefined. An intensity of 0.5 becomes 32767, since the cast drops the fraction.
    auto l = static_cast<Uint16>(std::clamp(low, 0.0f, 1.0f) * 65535.0f);
    auto h = static_cast<Uint16>(std::clamp(high, 0.0f, 1.0f) * 65535.0f);
    if (open_[slot].controller) return SDL_GameControllerRumble(open_[slot].controller, l, h, milliseconds) == 0;
    if (open_[slot].joystick) return SDL_JoystickRumble(open_[slot].joystick, l, h, milliseconds) == 0;
    return false;
}

}  // namespace engine::input
