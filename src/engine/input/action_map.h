#pragma once
// An action map in the style of event-driven input libraries: button actions
// and 2D (stick) actions looked up by name, each raising "performed" and
// "cancelled" notifications. Buttons: performed on press, cancelled on
// release. 2D actions: performed on every change while away from rest,
// cancelled when back at rest. Notifications are raised inside
// InputSystem::BeginFrame, right after the devices change.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/binding.h"
#include "engine/input/input_system.h"
#include "engine/input/listeners.h"

namespace engine::input {

class ActionMap;

enum class MapActionKind : std::uint8_t { Button, Vector2 };

class MapAction {
public:
    virtual ~MapAction() = default;
    const std::string& Name() const { return name_; }
    MapActionKind Kind() const { return kind_; }

protected:
    MapAction(std::string name, MapActionKind kind) : name_(std::move(name)), kind_(kind) {}

private:
    std::string name_;
    MapActionKind kind_;
};

class ButtonAction : public MapAction {
public:
    void AddBinding(const Binding& b) { bindings_.push_back(b); }
    const std::vector<Binding>& Bindings() const { return bindings_; }

    bool IsPressed() const { return held_; }
    bool WasPressedThisFrame() const { return pressed_; }
    bool WasReleasedThisFrame() const { return released_; }
    float Value() const { return value_; }

    Listeners<const ButtonAction&> performed;
    Listeners<const ButtonAction&> cancelled;

private:
    friend class ActionMap;
    explicit ButtonAction(std::string name) : MapAction(std::move(name), MapActionKind::Button) {}
    std::vector<Binding> bindings_;
    float value_ = 0;
    bool held_ = false, pressed_ = false, released_ = false;
};

class Vector2Action : public MapAction {
public:
    // A whole stick (radial dead zone), or four bindings as a composite.
    void AddStick(PadStick stick) { sticks_.push_back(stick); }
    void AddComposite(const Binding& up, const Binding& down, const Binding& left, const Binding& right) {
        composites_.push_back({up, down, left, right});
    }

    Vec2 Value() const { return value_; }  // x right, y up, length <= 1

    Listeners<Vec2> performed;
    Listeners<Vec2> cancelled;

private:
    friend class ActionMap;
    explicit Vector2Action(std::string name) : MapAction(std::move(name), MapActionKind::Vector2) {}
    struct Composite {
        Binding up, down, left, right;
    };
    std::vector<PadStick> sticks_;
    std::vector<Composite> composites_;
    Vec2 value_;
};

class ActionMap : public FrameClient {
public:
    ActionMap(InputSystem& input, std::string name);
    ~ActionMap() override;

    const std::string& Name() const { return name_; }
    ButtonAction& AddButton(std::string name);
    Vector2Action& AddVector2(std::string name);
    // Null when the map has no such action (or it is of the other kind).
    MapAction* FindAction(std::string_view name) const;
    ButtonAction* FindButton(std::string_view name) const;
    Vector2Action* FindVector2(std::string_view name) const;
    const std::vector<std::unique_ptr<MapAction>>& Actions() const { return actions_; }

    float buttonThreshold = 0.5f;
    float stickDeadZone = 0.2f;  // radial for sticks, per axis for composites
    int padSlot = -1;            // -1: every pad

    // Disabled: everything goes back to rest (raising cancelled) and stays there.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

protected:
    void OnInputFrame(const InputSystem& input, float unscaledDt) override;

private:
    Vec2 ReadVector(const Vector2Action& a, const InputSystem& input) const;

    std::string name_;
    std::vector<std::unique_ptr<MapAction>> actions_;
    bool enabled_ = true;
};

}  // namespace engine::input
