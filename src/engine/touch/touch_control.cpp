/*
 * Decides once per Update() whether a control is pressed, dragged or let go, and passes values on
 * to input actions. A free control looks for a finger that began on it, then for the mouse; a held
 * one follows only the pointer that pressed it. Derived controls answer through OnPress(),
 * OnDrag() and OnRelease(), and write through ActionTarget, which finds the action to drive.
 */
#include "engine/touch/touch_control.h"

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine::touch {

SPROUT_REGISTER_COMPONENT(TouchControl, engine::Component)

namespace {
// While this is null there is no current set, so writes to actions known only by name do nothing.
ActionSetSource g_source = nullptr;

// Interface space: pixels, y up, origin bottom-left.
Vec2 FingerToScreen(Vec2 normalised, Vec2 screen) { return {normalised.x * screen.x, screen.y - normalised.y * screen.y}; }
// Only y is flipped here, as the position is already in pixels: in a window 600 high, y 50 becomes
// 550.
Vec2 MouseToScreen(Vec2 window, Vec2 screen) { return {window.x, screen.y - window.y}; }
}  // namespace

void SetActionSetSource(ActionSetSource source) { g_source = source; }
input::ActionSet* CurrentActionSet() { return g_source ? g_source() : nullptr; }

// ---- ActionTarget

input::Action* ActionTarget::Resolve(const std::string& name, const GameObject* owner) {
    // A bound action whose set is gone gives null and does not fall back to the name. The serial
    // is tested because the pointer itself may no longer be valid.
    if (bound_) return input::ActionSet::IsLive(boundSerial_) ? bound_ : nullptr;
    input::ActionSet* set = CurrentActionSet();
    if (!set) return nullptr;
    // The serial is compared as well as the address, since a new set can be created where an old
    // one stood.
    if (set != from_ || set->Serial() != fromSerial_) {
        from_ = set;
        fromSerial_ = set->Serial();
        cached_ = name.empty() ? nullptr : set->Find(name);
        if (!cached_ && !name.empty() && !missingLogged_) {
            missingLogged_ = true;
            log::Warning("touch: " + (owner ? owner->Path() : std::string("?")) + " drives action \"" + name +
                         "\", which the action set does not have; it does nothing");
        }
    }
    return cached_;
}

void ActionTarget::Write(const std::string& name, const GameObject* owner, float value, input::InputKind kind) {
    if (input::Action* a = Resolve(name, owner)) a->SetExternalValue(value, kind);
}

// ---- TouchControl

bool TouchControl::HitsMe(Vec2 screen) const {
    ui::UiSystem* ui = ui::UiSystem::Find();
    if (!ui) return false;
    // Walks up from the topmost element, so a hit on a child such as a stick's knob counts for the
    // control.
    for (GameObject* g = ui->RaycastTop(screen); g; g = g->parent())
        if (g == gameObject()) return true;
    return false;
}

void TouchControl::Press(int slot, std::int64_t fingerId, Vec2 screen, input::InputKind kind) {
    // The state is set before the hooks run because they read PointerKind(). OnDrag() follows at
    // once, so the position counts from the first frame.
    held_ = true;
    slot_ = slot;
    fingerId_ = fingerId;
    kind_ = kind;
    OnPress(screen);
    OnDrag(screen);
}

void TouchControl::Release() {
    if (!held_) return;
    // Cleared before the hook, so a second call, such as OnDestroy() after OnDisable(), does
    // nothing. kind_ is kept because OnRelease() still writes with it.
    held_ = false;
    releaseNextFrame_ = false;
    slot_ = -2;
    OnRelease();
}

void TouchControl::Update() {
    input::InputSystem* in = input::InputSystem::Current();
    if (!in) return;
    const Vec2 screen = ui::UiSystem::ScreenSize();
    const input::Touches& touches = in->GetTouches();

    if (held_) {
        if (releaseNextFrame_) {
            Release();
        } else if (slot_ == kMousePointer) {
            const input::Mouse& mouse = in->GetMouse();
            if (!mouse.GetButton(input::MouseButton::Left)) Release();
            else OnDrag(MouseToScreen(mouse.Position(), screen));
        } else {
            const input::Finger f = touches.Get(slot_);
            // A slot that now holds another finger means ours lifted unseen.
            if (f.id != fingerId_ || !f.down) Release();
            else OnDrag(FingerToScreen(f.position, screen));
        }
        // A control let go just now carries on below, so a finger that lands in this same frame
        // can press it.
        if (held_) return;
    }

    bool anyFinger = false;
    for (int slot = 0; slot < input::Touches::kMaxFingers; ++slot) {
        const input::Finger f = touches.Get(slot);
        if (!f.down && !f.ended) continue;
        // Set even for a finger that misses the control or is just lifting, which keeps the mouse
        // out for this frame.
        anyFinger = true;
        if (!f.began) continue;
        const Vec2 p = FingerToScreen(f.position, screen);
        if (!HitsMe(p)) continue;
        Press(slot, f.id, p, input::InputKind::Touch);
        // Down and up between two frames: hold for one frame so the action sees the press.
        if (!f.down) releaseNextFrame_ = true;
        return;
    }
    if (anyFinger || !acceptMouse) return;
    const input::Mouse& mouse = in->GetMouse();
    if (!mouse.GetButtonDown(input::MouseButton::Left)) return;
    const Vec2 p = MouseToScreen(mouse.Position(), screen);
    if (!HitsMe(p)) return;
    Press(kMousePointer, 0, p, input::InputKind::KeyboardMouse);
    if (!mouse.GetButton(input::MouseButton::Left)) releaseNextFrame_ = true;
}

void TouchControl::OnDisable() { Release(); }
void TouchControl::OnDestroy() { Release(); }

}  // namespace engine::touch
