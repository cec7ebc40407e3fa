#pragma once
// The raw input devices, updated once per rendered frame.
//
// Between frames the frame loop hands every SDL_Event to HandleSdlEvent (they
// are queued); BeginFrame(frame, unscaledDt) then applies the replay events
// stamped with that frame, then the queued real events, so "down this frame"
// holds for exactly that one rendered frame for every reader, whatever the
// time scale. Then the action sets and maps built on this input update, then
// the interface feed. Works with no SDL subsystem initialised: then only
// replays and QueueEvent feed it.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_events.h>

#include "engine/input/gamepads.h"
#include "engine/input/input_recorder.h"
#include "engine/input/keyboard.h"
#include "engine/input/listeners.h"
#include "engine/input/mouse.h"
#include "engine/input/scripted_device.h"
#include "engine/input/sdl_device_bridge.h"
#include "engine/input/touches.h"
#include "engine/input/ui_input.h"

namespace engine::input {

class InputSystem;

// Which kind of device the player used last.
enum class InputKind : std::uint8_t { None, KeyboardMouse, Controller, Touch };
std::string_view InputKindName(InputKind kind);  // "none", "keyboard", "controller", "touch"

enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

struct DeviceChange {
    bool added = false;
    int slot = 0;
    PadKind kind = PadKind::Gamepad;
    std::string_view name;  // valid during the call only
};

struct ConnectedDevice {
    int slot = 0;
    PadKind kind = PadKind::Gamepad;
    std::string name;
};

// Something that updates from the devices right after they change each frame
// (action sets, action maps). Detaches itself when either side goes away.
class FrameClient {
public:
    explicit FrameClient(InputSystem& input);
    virtual ~FrameClient();
    FrameClient(const FrameClient&) = delete;
    FrameClient& operator=(const FrameClient&) = delete;

    InputSystem* Input() const { return input_; }

protected:
    friend class InputSystem;
    virtual void OnInputFrame(const InputSystem& input, float unscaledDt) = 0;
    // True while this client takes keys for itself (binding capture); the
    // interface feed then ignores the frame.
    virtual bool CapturesKeys() const { return false; }

private:
    InputSystem* input_;
};

class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently created live instance (null when none).
    static InputSystem* Current();

    // SDL's community controller database, "data/gamecontrollerdb.txt". Returns
    // the number of mappings added, or -1 (logged) when the file is unusable.
    int LoadControllerDatabase(const std::string& path = "data/gamecontrollerdb.txt");

    // ---- frame loop
    void HandleSdlEvent(const SDL_Event& ev);
    void QueueEvent(const RawEvent& e);  // as if a device had reported it
    void BeginFrame(std::uint64_t frameNumber, float unscaledDt);
    std::uint64_t FrameNumber() const { return frameNumber_; }

    // ---- replay and recording
    bool LoadReplay(const std::string& path);  // false when unreadable
    void PlayScript(ReplayScript script);
    const ScriptedDevice& Script() const { return script_; }
    // Starts with the current state (held keys, pads, fingers) so the file
    // replays from wherever recording began.
    bool StartRecording(const std::string& path);
    // Puts the recording in place; false when it could not be written.
    bool StopRecording() { return recorder_.Close(); }
    bool IsRecording() const { return recorder_.IsOpen(); }
    // Writes a state checkpoint into the recording (after the frame's events).
    void RecordCheckpoint(const ReplayCheckpoint& checkpoint) { recorder_.RecordCheckpoint(checkpoint); }

    // ---- devices
    const Keyboard& GetKeyboard() const { return keyboard_; }
    const Mouse& GetMouse() const { return mouse_; }
    const Gamepads& GetPads() const { return pads_; }
    const Touches& GetTouches() const { return touches_; }
    bool GetKey(Key k) const { return keyboard_.GetKey(k); }
    bool GetKeyDown(Key k) const { return keyboard_.GetKeyDown(k); }
    bool GetKeyUp(Key k) const { return keyboard_.GetKeyUp(k); }
    bool GetMouseButton(MouseButton b) const { return mouse_.GetButton(b); }
    bool GetMouseButtonDown(MouseButton b) const { return mouse_.GetButtonDown(b); }
    bool GetMouseButtonUp(MouseButton b) const { return mouse_.GetButtonUp(b); }
    Vec2 MousePosition() const { return mouse_.Position(); }
    int TouchCount() const { return touches_.Count(); }
    bool IsTap(int count) const { return touches_.IsTap(count); }
    void ConnectedDevices(std::vector<ConnectedDevice>& out) const;  // pads by slot

    // Attach and detach of pads, after the pad state changed.
    Listeners<const DeviceChange&> OnDeviceChanged;
    // Every raw event applied, in order (diagnostics).
    Listeners<const RawEvent&> OnRawEvent;

    InputKind LastDeviceKind() const { return lastKind_; }
    Listeners<InputKind> OnLastDeviceKindChanged;

    // ---- cursor: stored here, applied to SDL when video is up
    void SetCursorVisible(bool visible);
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursorLockMode(CursorLockMode mode);
    CursorLockMode GetCursorLockMode() const { return lockMode_; }

    // Rumble of a real pad; a no-op returning false where there is none.
    bool Rumble(int slot, float low, float high, std::uint32_t milliseconds);

    // ---- interface feed
    const UiInput& Ui() const { return ui_.Current(); }
    UiInputConfig& UiConfig() { return uiConfig_; }

private:
    friend class FrameClient;
    void Apply(const RawEvent& e);
    void NoteDeviceKind(const RawEvent& e);
    void ApplyCursor();
    void TakeSnapshot();

    Keyboard keyboard_;
    Mouse mouse_;
    Gamepads pads_;
    Touches touches_;
    SdlDeviceBridge bridge_;
    ScriptedDevice script_;
    InputRecorder recorder_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;
    std::vector<FrameClient*> clients_;
    UiInputFeed ui_;
    UiInputConfig uiConfig_;
    std::uint64_t frameNumber_ = 0;
    std::uint32_t tick_ = 0;
    InputKind lastKind_ = InputKind::None;
    bool cursorVisible_ = true;
    CursorLockMode lockMode_ = CursorLockMode::None;
    bool cursorDirty_ = false;
    std::vector<RawEvent> snapshot_;  // recorded at the next frame after StartRecording
};

}  // namespace engine::input
