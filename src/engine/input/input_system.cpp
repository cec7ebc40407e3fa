/*
 * Turns SDL events, replay scripts and queued events into one device state per frame, then updates
 * the clients and the UI input from it. HandleSdlEvent and QueueEvent leave the devices alone;
 * these change when BeginFrame passes the due events through Apply, which also records them and
 * calls the listeners. Clients run once the frame's events are in, in the order they registered,
 * and the UI comes last because it is told whether a client captured the keys.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include <SDL.h>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::input {
namespace {

// A function static is built when the first constructor asks for it, whatever the static
// initialisation order, and it outlives a static InputSystem, whose destructor still uses it.
std::vector<InputSystem*>& LiveSystems() {
    static std::vector<InputSystem*> live;
    return live;
}

// Stick drift must not make the controller the last used device.
constexpr float kAxisActivity = 0.5f;

}  // namespace

std::string_view InputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::KeyboardMouse: return "keyboard";
        case InputKind::Controller: return "controller";
        case InputKind::Touch: return "touch";
        default: return "none";
    }
}

// ---- FrameClient

FrameClient::FrameClient(InputSystem& input) : input_(&input) { input.clients_.push_back(this); }

FrameClient::~FrameClient() {
    if (!input_) return;
    auto& c = input_->clients_;
    // Null rather than erase: a client may be destroyed while the clients update.
    std::replace(c.begin(), c.end(), static_cast<FrameClient*>(this), static_cast<FrameClient*>(nullptr));
}

// ---- InputSystem

InputSystem::InputSystem() {
    // Face buttons by position (A at the bottom) on every pad, also Nintendo's.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // BeginFrame swaps these two buffers, so both get the capacity.
    queue_.reserve(64);
    applying_.reserve(64);
    LiveSystems().push_back(this);
}

InputSystem::~InputSystem() {
    // Cuts the link so that a client outliving the system does not reach into clients_ from its
    // own destructor. Null entries are clients destroyed since BeginFrame last swept the list.
    for (FrameClient* c : clients_)
        if (c) c->input_ = nullptr;
    auto& live = LiveSystems();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

InputSystem* InputSystem::Current() {
    auto& live = LiveSystems();
    // The newest system still alive; when it is destroyed, the one created before it becomes
    // current again.
    return live.empty() ? nullptr : live.back();
}

int InputSystem::LoadControllerDatabase(const std::string& path) {
    if (!files::Exists(path)) {
        log::Warning("input: controller database '" + path + "' not found; using SDL's built-in mappings");
        return -1;
    }
    int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) {
        log::Warning("input: controller database '" + path + "' could not be read: " + SDL_GetError());
        return -1;
    }
    log::Info("input: " + std::to_string(added) + " controller mappings from '" + path + "'");
    return added;
}

void InputSystem::HandleSdlEvent(const SDL_Event& ev) { bridge_.Translate(ev, pads_, queue_); }

void InputSystem::QueueEvent(const RawEvent& e) { queue_.push_back(e); }

bool InputSystem::LoadReplay(const std::string& path) { return script_.LoadFile(path); }

void InputSystem::PlayScript(ReplayScript script) { script_.SetScript(std::move(script)); }

bool InputSystem::StartRecording(const std::string& path) {
    if (!recorder_.Open(path)) return false;
    // A recording may start with keys down and pads connected; without that state as its first
    // events, a replay would begin with nothing held. BeginFrame writes it, because each line
    // needs a frame number.
    TakeSnapshot();
    return true;
}

void InputSystem::TakeSnapshot() {
    snapshot_.clear();
    for (int s = 0; s < kMaxPads; ++s) {
        if (!pads_.IsConnected(s)) continue;
        // The pad comes before its buttons and axes, as Gamepads::Apply refuses those for an
        // unconnected slot. Axes at 0 are left out, since a newly added pad starts there.
        snapshot_.push_back(RawEvent::PadAddedEvent(s, pads_.Kind(s), pads_.Name(s)));
        for (int b = 0; b < kPadButtonCount; ++b)
            if (pads_.GetButton(s, static_cast<PadButton>(b)))
                snapshot_.push_back(RawEvent::PadButtonEvent(s, static_cast<PadButton>(b), true));
        for (int a = 0; a < kPadAxisCount; ++a)
            if (float v = pads_.GetAxis(s, static_cast<PadAxis>(a)); v != 0)
                snapshot_.push_back(RawEvent::PadAxisEvent(s, static_cast<PadAxis>(a), v));
    }
    for (int k = 1; k < kKeyCount; ++k)
        if (keyboard_.GetKey(static_cast<Key>(k))) snapshot_.push_back(RawEvent::KeyDownEvent(static_cast<Key>(k)));
    if (mouse_.Position() != Vec2{}) snapshot_.push_back(RawEvent::MouseMoveEvent(mouse_.Position().x, mouse_.Position().y));
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mouse_.GetButton(static_cast<MouseButton>(b)))
            snapshot_.push_back(RawEvent::MouseButtonEvent(static_cast<MouseButton>(b), true));
    for (int f = 0; f < Touches::kMaxFingers; ++f)
        if (Finger finger = touches_.Get(f); finger.down)
            snapshot_.push_back(RawEvent::TouchEvent(RawEventType::TouchDown, finger.id, finger.position.x, finger.position.y));
}

void InputSystem::BeginFrame(std::uint64_t frameNumber, float unscaledDt) {
    frameNumber_ = frameNumber;
    // Advanced before any event is applied; otherwise this frame's presses would be stamped with
    // the previous frame's tick.
    ++tick_;
    keyboard_.BeginFrame(tick_);
    mouse_.BeginFrame(tick_);
    pads_.BeginFrame(tick_);
    touches_.BeginFrame(tick_);

    // Goes ahead of this frame's events, so a replay starts from the state they act on.
    if (!snapshot_.empty()) {
        for (const RawEvent& e : snapshot_) recorder_.Record(frameNumber, e);
        snapshot_.clear();
    }
    // Listeners may queue events while we apply: those wait for the next frame.
    applying_.swap(queue_);
    // Scripted events go in before the live ones, so where both move the same control the live
    // event has the last word.
    for (const ScriptedEvent& s : script_.TakeDue(frameNumber)) Apply(s.event);
    for (const RawEvent& e : applying_) Apply(e);
    applying_.clear();
    recorder_.EndFrame();

    if (cursorDirty_) ApplyCursor();

    bool captured = false;
    // An index rather than an iterator, because a client's update may construct another client,
    // and the push_back can reallocate the vector. Such a client is then updated in this same
    // frame, as size() is read again on each pass.
    for (size_t i = 0; i < clients_.size(); ++i) {
        if (FrameClient* c = clients_[i]) {
            c->OnInputFrame(*this, unscaledDt);
            // The entry is read again because the client may have been destroyed in OnInputFrame,
            // which leaves null here.
            captured = captured || (clients_[i] && clients_[i]->CapturesKeys());
        }
    }
    std::erase(clients_, nullptr);
    ui_.Update(keyboard_, pads_, uiConfig_, unscaledDt, captured);
}

void InputSystem::Apply(const RawEvent& e) {
    bool changed = false;
    switch (e.type) {
        case RawEventType::KeyDown:
        case RawEventType::KeyUp: changed = keyboard_.Apply(e); break;
        case RawEventType::MouseMove:
        case RawEventType::MouseDown:
        case RawEventType::MouseUp:
        case RawEventType::MouseWheel: changed = mouse_.Apply(e); break;
        case RawEventType::PadAdded:
        case RawEventType::PadRemoved:
        case RawEventType::PadButtonDown:
        case RawEventType::PadButtonUp:
        case RawEventType::PadAxisMotion: changed = pads_.Apply(e); break;
        case RawEventType::TouchDown:
        case RawEventType::TouchMove:
        case RawEventType::TouchUp: changed = touches_.Apply(e); break;
    }
    // Events that change nothing stop here, such as a second PadAdded for a connected slot, and
    // reach neither the recording nor the listeners.
    if (!changed) return;
    recorder_.Record(frameNumber_, e);
    NoteDeviceKind(e);
    if (e.type == RawEventType::PadAdded || e.type == RawEventType::PadRemoved) {
        DeviceChange change;
        change.added = e.type == RawEventType::PadAdded;
        change.slot = e.pad;
        change.kind = change.added ? e.padKind : pads_.Kind(e.pad);
        change.name = pads_.Name(e.pad);
        OnDeviceChanged.Invoke(change);
    }
    OnRawEvent.Invoke(e);
}

void InputSystem::NoteDeviceKind(const RawEvent& e) {
    InputKind kind = InputKind::None;
    switch (e.type) {
        case RawEventType::KeyDown:
        case RawEventType::MouseMove:
        case RawEventType::MouseDown:
        case RawEventType::MouseWheel:
            // Mouse events that come from touch would otherwise switch the kind to KeyboardMouse
            // while a finger is in use.
            if (!e.fromTouch) kind = InputKind::KeyboardMouse;
            break;
        case RawEventType::PadButtonDown: kind = InputKind::Controller; break;
        case RawEventType::PadAxisMotion:
            if (e.value > kAxisActivity || e.value < -kAxisActivity) kind = InputKind::Controller;
            break;
        case RawEventType::TouchDown: kind = InputKind::Touch; break;
        default: break;
    }
    if (kind == InputKind::None || kind == lastKind_) return;
    lastKind_ = kind;
    OnLastDeviceKindChanged.Invoke(kind);
}

void InputSystem::ConnectedDevices(std::vector<ConnectedDevice>& out) const {
    out.clear();
    for (int s = 0; s < kMaxPads; ++s)
        if (pads_.IsConnected(s)) out.push_back({s, pads_.Kind(s), pads_.Name(s)});
}

void InputSystem::SetCursorVisible(bool visible) {
    if (cursorVisible_ == visible) return;
    cursorVisible_ = visible;
    // Stays set until ApplyCursor reaches a window; BeginFrame tries again while it is.
    cursorDirty_ = true;
    ApplyCursor();
}

void InputSystem::SetCursorLockMode(CursorLockMode mode) {
    if (lockMode_ == mode) return;
    lockMode_ = mode;
    cursorDirty_ = true;
    ApplyCursor();
}

void InputSystem::ApplyCursor() {
    // Headless runs keep the flags only; the window applies them once it exists.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetMouseFocus();
    if (!window) return;  // no window yet: try again next frame
    SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    // Both this and the grab are set for every mode, so a change also undoes the old one: going
    // from Locked to Confined turns relative mode off and the grab on.
    SDL_SetRelativeMouseMode(lockMode_ == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window, lockMode_ == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    cursorDirty_ = false;
}

bool InputSystem::Rumble(int slot, float low, float high, std::uint32_t milliseconds) {
    return bridge_.Rumble(slot, low, high, milliseconds);
}

}  // namespace engine::input
