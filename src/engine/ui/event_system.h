#pragma once
// EventSystem: the one selected interface object, and the events that the
// pointers (mouse, touch fingers) and the interface input (move, submit,
// cancel with the usual repeat; see engine/input/ui_input.h) send to
// elements each frame.
//
// "Nothing selected" (currentSelectedGameObject() is null) is not the same
// as "an inactive object is selected": the selection stays on an object that
// is hidden (it then takes no events) until something else is selected or
// the object is destroyed.
//
// Per frame (from the interface system, after the devices updated):
//   pointers: enter/exit as the element under each pointer changes; a press
//     deselects unless it lands on the selected element, then goes to the
//     nearest press handler up from the element hit; a release goes to the
//     pressed element and clicks it when released over it;
//   then, to the selected object while it is active: move, submit, cancel.
// A touch finger is a pointer of its own; the mouse is ignored while fingers
// are on the screen (SDL makes mouse events up from them).
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/input/touches.h"
#include "engine/ui/event_handlers.h"

namespace engine::input {
class InputSystem;
}

namespace engine::ui {

class Selectable;
class UiSystem;

class EventSystem : public Component {
    SPROUT_COMPONENT(EventSystem)
public:
    Ref<GameObject> firstSelected;     // selected before the first frame
    bool sendNavigationEvents = true;  // move, submit and cancel

    // The enabled event system (the first enabled; null when none).
    static EventSystem* Current();

    // ---- selection
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    Selectable* CurrentSelectable() const;
    // The selected object's name; "" when nothing is selected.
    std::string SelectedName() const;
    // Deselects the old object (its deselect handlers run), then selects the
    // new one. Refused (with a warning) while a select is running.
    void SetSelectedGameObject(GameObject* go);
    void ClearSelection() { SetSelectedGameObject(nullptr); }
    bool IsSelecting() const { return selecting_; }

    // ---- the primary pointer: the first finger on the screen, else the mouse
    Vec2 PointerPosition() const { return primaryPosition_; }  // pixels, y up, origin bottom-left
    bool PointerPressedThisFrame() const { return primaryPressed_; }
    bool PointerReleasedThisFrame() const { return primaryReleased_; }
    bool PointerHeld() const { return primaryHeld_; }
    // Presses held now end without a click (a drag took them over).
    void CancelClicks();
    // The topmost pointer target under the primary pointer (null: none).
    GameObject* ObjectUnderPointer() const;
    bool IsPointerOverGameObject() const { return ObjectUnderPointer() != nullptr; }
    // The topmost pointer target at a screen position (pixels, y up).
    GameObject* RaycastTop(Vec2 screenPosition) const;

    // One frame of events; called by the interface system.
    void Process(UiSystem& ui, const input::InputSystem& input);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void HashState(StateHasher& hasher) const override;

    static void Describe(TypeBuilder<EventSystem>& t);

private:
    struct Pointer {
        int id = -1;
        bool active = false;  // down now, or the mouse
        Vec2 position, pressPosition, last;
        Ref<GameObject> pressed, rawPressed;
        std::vector<Ref<GameObject>> hovered;  // the element under it and its parents, deepest first
        bool eligibleForClick = false;
    };
    PointerEventData EventFor(const Pointer& p) const;
    void UpdateHover(Pointer& p, GameObject* target);
    void Press(Pointer& p, GameObject* hit);
    void Release(Pointer& p, GameObject* hit);
    void ProcessPointers(UiSystem& ui, const input::InputSystem& input);
    void ProcessNavigation(const input::InputSystem& input);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool retained_ = false;
    Pointer mouse_;
    Pointer fingers_[input::Touches::kMaxFingers];
    std::vector<Ref<GameObject>> scratch_;
    Vec2 primaryPosition_;
    bool primaryPressed_ = false, primaryReleased_ = false, primaryHeld_ = false;
};

}  // namespace engine::ui
