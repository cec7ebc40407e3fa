/*
 * Turns each frame's pointer and navigation input into handler calls on interface objects, and
 * keeps the one selection. Process runs the pointers first and navigation second, so a press that
 * changes the selection also decides who gets this frame's move, submit and cancel. Each pointer
 * keeps its press and its hover chain from frame to frame, and EventFor copies that state into the
 * event the handlers see. Objects are kept as Ref between frames and read again through Get, which
 * can give null, so the stored ones are tested before use.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/ui/event_dispatch.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(EventSystem, engine::Component)

namespace {
// A static inside the function is built on first use, so the list exists no matter how early
// something asks for it. Its order is the order of enabling, which Current relies on.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

bool Contains(const std::vector<Ref<GameObject>>& v, const GameObject* go) {
    for (const auto& r : v)
        if (r.Get() == go) return true;
    return false;
}
}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& t) {
    t.Field("firstSelected", &EventSystem::firstSelected)
        .Field("sendNavigationEvents", &EventSystem::sendNavigationEvents)
        .Method("ClearSelection", &EventSystem::ClearSelection);
}

// The system enabled longest wins. One that is disabled and enabled again goes to the back of the
// list.
EventSystem* EventSystem::Current() {
    auto& list = Enabled();
    return list.empty() ? nullptr : list.front();
}

void EventSystem::Awake() {
    UiSystem::Get().Retain();
    // Remembers that this component holds UiSystem, so that OnDestroy gives back one Release for
    // this Retain, and none if Awake never ran.
    retained_ = true;
    mouse_.id = -1;
    mouse_.active = true;
    for (int i = 0; i < input::Touches::kMaxFingers; ++i) fingers_[i].id = i;
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() { std::erase(Enabled(), this); }

void EventSystem::Start() {
    // A selection made before Start wins over firstSelected.
    if (GameObject* first = firstSelected.Get(); first && !selected_) SetSelectedGameObject(first);
}

void EventSystem::OnDestroy() {
    // Does nothing when OnDisable has already taken this one out.
    std::erase(Enabled(), this);
    if (!retained_) return;
    retained_ = false;
    if (auto* ui = UiSystem::Find()) ui->Release();
}

Selectable* EventSystem::CurrentSelectable() const {
    GameObject* go = selected_.Get();
    return go ? go->GetComponent<Selectable>() : nullptr;
}

std::string EventSystem::SelectedName() const {
    GameObject* go = selected_.Get();
    return go ? go->name() : std::string();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        log::Warning("EventSystem: a selection was asked for while another selection was running; ignored");
        return;
    }
    GameObject* old = selected_.Get();
    // Choosing the selected object again sends no events.
    if (go == old) return;
    // Covers both handler calls. An OnDeselect or OnSelect that asks for another selection is
    // refused with the warning, and this change runs to its end. While OnDeselect runs, selected_
    // still names the old object.
    selecting_ = true;
    if (old) Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    selected_ = go;
    if (go) Execute<SelectHandler>(go, [](SelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

GameObject* EventSystem::RaycastTop(Vec2 p) const {
    UiSystem* ui = UiSystem::Find();
    return ui ? ui->RaycastTop(p) : nullptr;
}

// Only the click is dropped: the pressed object still gets OnPointerUp on release. The next Press
// sets the flag again.
void EventSystem::CancelClicks() {
    mouse_.eligibleForClick = false;
    for (Pointer& p : fingers_) p.eligibleForClick = false;
}

GameObject* EventSystem::ObjectUnderPointer() const { return RaycastTop(primaryPosition_); }

PointerEventData EventSystem::EventFor(const Pointer& p) const {
    PointerEventData e;
    e.pointerId = p.id;
    e.button = PointerButton::Left;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    e.delta = p.position - p.last;
    e.pressed = p.pressed.Get();
    e.rawPressed = p.rawPressed.Get();
    e.hovered = p.hovered.empty() ? nullptr : p.hovered.front().Get();
    e.eligibleForClick = p.eligibleForClick;
    return e;
}

// hovered is the chain from the element hit up to its root, so a parent stays entered while the
// pointer moves among its children. Going from button A to button B in one panel sends exit to A
// and enter to B; the panel is in both chains and gets neither.
void EventSystem::UpdateHover(Pointer& p, GameObject* target) {
    GameObject* current = p.hovered.empty() ? nullptr : p.hovered.front().Get();
    // Comparing the deepest entries is enough except for null. A front object that is gone also
    // reads as null, and its parents in the list must still get their exits, so a null target
    // returns early only when the list is empty.
    if (current == target && (target || p.hovered.empty())) return;
    scratch_.clear();
    for (GameObject* g = target; g; g = g->parent()) scratch_.push_back(g);
    // Built before the swap, so for both exits and enters the event's hovered is still the element
    // being left.
    const PointerEventData e = EventFor(p);
    // Leave what is no longer under the pointer (deepest first), then enter what is new.
    for (const auto& h : p.hovered)
        if (GameObject* g = h.Get(); g && !Contains(scratch_, g))
            Execute<PointerExitHandler>(g, [&](PointerExitHandler& x) { x.OnPointerExit(e); });
    for (const auto& h : scratch_)
        if (GameObject* g = h.Get(); g && !Contains(p.hovered, g))
            Execute<PointerEnterHandler>(g, [&](PointerEnterHandler& x) { x.OnPointerEnter(e); });
    // The new chain becomes the stored one, and the old buffer is kept for the next update.
    p.hovered.swap(scratch_);
}

// The selection is cleared before the press handlers run, so an element that selects itself in
// OnPointerDown keeps that selection.
void EventSystem::Press(Pointer& p, GameObject* hit) {
    p.pressPosition = p.position;
    p.eligibleForClick = true;
    p.rawPressed = hit;
    // A press anywhere but on the selected element takes the selection away.
    if (FindHandlerUpwards<SelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);
    const PointerEventData e = EventFor(p);
    GameObject* pressed = ExecuteUpwards<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    // Nothing took the press, but an object that only handles clicks must still be remembered, or
    // Release would have nothing to click.
    if (!pressed) pressed = FindHandlerUpwards<PointerClickHandler>(hit);
    p.pressed = pressed;
}

// The up event goes to the pressed object wherever the pointer is now. The click also needs the
// release to lead up to that same object: pressing a button's label and letting go over its icon
// clicks the button, letting go elsewhere does not. If a child took the press and only its parent
// handles clicks, the two differ and no click is sent.
void EventSystem::Release(Pointer& p, GameObject* hit) {
    GameObject* pressed = p.pressed.Get();
    const PointerEventData e = EventFor(p);
    if (pressed) Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickTarget = FindHandlerUpwards<PointerClickHandler>(hit);
    if (pressed && pressed == clickTarget && p.eligibleForClick)
        Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    p.pressed = nullptr;
    p.rawPressed = nullptr;
    p.eligibleForClick = false;
}

// Handles the fingers slot by slot, and the mouse only in a frame without fingers. The primary
// pointer is the finger in the lowest slot in use, which need not be the one that landed first.
void EventSystem::ProcessPointers(UiSystem& ui, const input::InputSystem& in) {
    const Vec2 screen = ui.ScreenSize();
    const input::Touches& touches = in.GetTouches();
    primaryPressed_ = primaryReleased_ = primaryHeld_ = false;
    bool anyFinger = false, primaryFound = false;
    for (int slot = 0; slot < input::Touches::kMaxFingers; ++slot) {
        const input::Finger f = touches.Get(slot);
        Pointer& p = fingers_[slot];
        if (!f.down && !f.ended) {
            if (p.active) {  // lost without an end (cleared state): let go quietly
                Release(p, nullptr);
                UpdateHover(p, nullptr);
                p.active = false;
            }
            continue;
        }
        anyFinger = true;
        // Finger positions are fractions of the screen with y down, so y is flipped: on a screen
        // 1080 high, 0.25 becomes 1080 - 270 = 810. A finger that has just landed gets last equal
        // to position, so its first delta is zero.
        p.last = p.active ? p.position : Vec2{f.position.x * screen.x, screen.y - f.position.y * screen.y};
        p.position = {f.position.x * screen.x, screen.y - f.position.y * screen.y};
        GameObject* hit = ui.RaycastTop(p.position);
        // A finger that is new to this system counts as a press even without began.
        if (f.began || !p.active) {
            p.active = true;
            // Hover comes first, so enter precedes down and the press event already names the
            // element under the finger.
            UpdateHover(p, hit);
            Press(p, hit);
        } else {
            UpdateHover(p, hit);
        }
        if (!primaryFound) {
            primaryFound = true;
            primaryPosition_ = p.position;
            primaryPressed_ = f.began;
            primaryReleased_ = f.ended;
            primaryHeld_ = f.down;
        }
        // A finger that lands and lifts within one frame was pressed above and is released here,
        // so a quick tap still clicks. A lifted finger points at nothing, hence the emptied hover.
        if (f.ended || !f.down) {
            Release(p, hit);
            UpdateHover(p, nullptr);
            p.active = false;
        }
    }
    // The frame in which the last finger ends still counts as a finger frame. Until the mouse is
    // read again it keeps its old position and hover.
    if (anyFinger) return;

    const input::Mouse& mouse = in.GetMouse();
    Pointer& m = mouse_;
    const Vec2 mp = mouse.Position();
    m.last = m.position;
    m.position = {mp.x, screen.y - mp.y};
    GameObject* hit = ui.RaycastTop(m.position);
    UpdateHover(m, hit);
    const bool down = mouse.GetButtonDown(input::MouseButton::Left);
    const bool up = mouse.GetButtonUp(input::MouseButton::Left);
    // Down goes before up, so a press and release in the same frame make a click.
    if (down) Press(m, hit);
    if (up) Release(m, hit);
    primaryPosition_ = m.position;
    primaryPressed_ = down;
    primaryReleased_ = up;
    primaryHeld_ = mouse.GetButton(input::MouseButton::Left);
}

void EventSystem::ProcessNavigation(const input::InputSystem& in) {
    const input::UiInput& u = in.Ui();
    GameObject* sel = selected_.Get();
    if (!sel || !sel->activeInHierarchy()) return;
    if (u.move != input::NavDirection::None)
        Execute<MoveHandler>(sel, [&](MoveHandler& h) { h.OnMove(u.move); });
    // The move may have changed the selection: submit goes to the new one.
    if (u.submit)
        if (GameObject* now = selected_.Get()) Execute<SubmitHandler>(now, [](SubmitHandler& h) { h.OnSubmit(); });
    // A submit handler may change the selection too, so it is read once more.
    if (u.cancel)
        if (GameObject* now = selected_.Get()) Execute<CancelHandler>(now, [](CancelHandler& h) { h.OnCancel(); });
}

void EventSystem::Process(UiSystem& ui, const input::InputSystem& in) {
    ProcessPointers(ui, in);
    if (sendNavigationEvents) ProcessNavigation(in);
}

// Hashes the path and not the pointer, since addresses differ from run to run. No selection hashes
// as an empty string.
void EventSystem::HashState(StateHasher& h) const {
    GameObject* go = selected_.Get();
    h.Add(go ? go->Path() : std::string());
}

}  // namespace engine::ui
