#pragma once
// A named set of actions bound to keys, mouse buttons and pad controls, with
// two-axis composites, held repeat, binding capture ("press a key"), a saved
// text form and defaults. It updates itself right after the devices each
// frame, so every reader sees the same state for the whole frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/binding.h"
#include "engine/input/held_repeat.h"
#include "engine/input/input_system.h"
#include "engine/input/listeners.h"

namespace engine::input {

class ActionSet;

class Action {
public:
    const std::string& Name() const { return name_; }
    const ActionSet& Set() const { return set_; }

    float Value() const { return value_; }            // 0..1
    bool IsPressed() const { return held_; }          // held now
    bool WasPressed() const { return pressed_; }      // went down this frame
    bool WasReleased() const { return released_; }    // went up this frame
    bool WasRepeated() const { return repeated_; }    // a held repeat this frame (not the press itself)
    InputKind LastSource() const { return source_; }  // what drove it last

    const std::vector<Binding>& Bindings() const { return bindings_; }
    const std::vector<Binding>& DefaultBindings() const { return defaults_; }
    void AddDefaultBinding(const Binding& b);  // a default, and bound now
    bool AddBinding(const Binding& b);         // false when already bound
    bool RemoveBinding(const Binding& b);
    void ClearBindings() { bindings_.clear(); }
    void SetBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }
    void ResetBindings() { bindings_ = defaults_; }
    // The key of the first keyboard binding, if any.
    std::optional<Key> FirstKey() const;

    // Binding capture for this action (see ActionSet::ListenForBinding).
    void ListenForBinding();
    bool IsListeningForBinding() const;
    void StopListeningForBinding();

    // Controls that are not devices (the on-screen touch stick and buttons)
    // drive the action through this value; it stays until changed.
    void SetExternalValue(float value, InputKind source);
    float ExternalValue() const { return external_; }

private:
    friend class ActionSet;
    Action(ActionSet& set, std::string name) : set_(set), name_(std::move(name)) {}

    ActionSet& set_;
    std::string name_;
    std::vector<Binding> bindings_, defaults_;
    float external_ = 0;
    InputKind externalSource_{};
    float value_ = 0;
    bool held_ = false, pressed_ = false, released_ = false, repeated_ = false;
    InputKind source_{};
    HeldRepeat repeat_;
};

// Four actions read as one vector: x = right - left, y = up - down, clamped
// to length 1.
class TwoAxisAction {
public:
    Vec2 Value() const { return value_; }
    float X() const { return value_.x; }
    float Y() const { return value_.y; }
    Action& Left() const { return *left_; }
    Action& Right() const { return *right_; }
    Action& Down() const { return *down_; }
    Action& Up() const { return *up_; }

private:
    friend class ActionSet;
    TwoAxisAction(Action& l, Action& r, Action& d, Action& u) : left_(&l), right_(&r), down_(&d), up_(&u) {}
    void Update();
    Action *left_, *right_, *down_, *up_;
    Vec2 value_;
};

struct ListenOptions {
    Key cancelKey = Key::Escape;  // ends listening without a change; Key::None for no cancel key
};

enum class ListenResult : std::uint8_t { None, Listening, Bound, Cancelled, Stopped };

struct BindingsLoadResult {
    bool ok = false;
    int line = 0;                       // where it failed
    std::string error;                  // why (empty when ok)
    std::vector<std::string> warnings;  // actions named in the text that this set does not have
    explicit operator bool() const { return ok; }
};

class ActionSet : public FrameClient {
public:
    explicit ActionSet(InputSystem& input);
    ~ActionSet() override;

    // Every set gets a serial number of its own, never reused; IsLive tells
    // whether the set with that serial still exists, so holders of an Action
    // (on-screen controls) can tell a gone set from a new one at the same address.
    std::uint64_t Serial() const { return serial_; }
    static bool IsLive(std::uint64_t serial);

    Action& CreateAction(std::string name);
    TwoAxisAction& CreateTwoAxisAction(Action& negativeX, Action& positiveX, Action& negativeY, Action& positiveY);
    Action* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Action>>& Actions() const { return actions_; }

    // ---- settings
    float deadZone = 0.2f;        // pad axes
    float pressThreshold = 0.5f;  // value at which an action counts as held
    RepeatTiming repeat{0.5f, 0.1f};
    int padSlot = -1;             // -1: every pad
    // Off: every action reads 0 and nothing is pressed (debug console open).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // The kind of control that last pressed an action, and its change event.
    InputKind LastInputType() const { return lastInputType_; }
    Listeners<InputKind> OnLastInputTypeChanged;
    int ActivePadSlot() const { return activePad_; }  // pad that last pressed an action, -1 none
    // Rumble on the active pad; false (nothing happens) where there is none.
    bool Vibrate(float intensity, float seconds);

    // ---- binding capture: from the next frame on, the first keyboard key that
    // goes down replaces the action's first keyboard binding (or becomes its
    // first binding when it has none). Only keys count: pads and mouse buttons
    // are ignored. The cancel key ends it without a change. While listening,
    // and on the frame it ends, no action of the set reports a press.
    void ListenForBinding(Action& action, ListenOptions options = {});
    bool IsListening() const { return listening_ != nullptr; }
    const Action* ListeningAction() const { return listening_; }
    void StopListening();
    ListenResult LastListenResult() const { return listenResult_; }

    // ---- saved form (docs/input-replay.md, "Saved bindings")
    std::string SaveBindings() const;
    // All or nothing: on failure the bindings are left as they were.
    BindingsLoadResult LoadBindings(std::string_view text);
    void ResetBindings();  // every action back to its defaults

protected:
    void OnInputFrame(const InputSystem& input, float unscaledDt) override;
    bool CapturesKeys() const override { return capturedThisFrame_; }

private:
    std::uint64_t serial_;
    void Capture(const Keyboard& keys);
    void SetLastInputType(InputKind kind);

    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::unique_ptr<TwoAxisAction>> twoAxis_;
    Action* listening_ = nullptr;
    ListenOptions listenOptions_;
    ListenResult listenResult_ = ListenResult::None;
    bool capturedThisFrame_ = false;
    bool enabled_ = true;
    InputKind lastInputType_{};
    int activePad_ = -1;
};

}  // namespace engine::input
