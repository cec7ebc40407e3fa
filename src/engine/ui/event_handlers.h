#pragma once
// What the event system tells interface elements. A component takes an event
// by deriving from its handler (besides Component); the event goes to every
// enabled component of the object that has the handler. Pointer presses and
// clicks go to the nearest object, from the one hit up through its parents,
// that has a handler for them (so a click on a button's label presses the
// button).
#include <cstdint>

#include "engine/base/math.h"
#include "engine/input/ui_input.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerButton : std::uint8_t { Left, Right, Middle };

struct PointerEventData {
    int pointerId = -1;        // -1 the mouse, else a touch finger's slot
    PointerButton button = PointerButton::Left;
    Vec2 position;             // screen pixels, y up, origin bottom-left
    Vec2 pressPosition;
    Vec2 delta;                // movement this frame
    GameObject* pressed = nullptr;      // the object that took the press
    GameObject* rawPressed = nullptr;   // the object hit by the press
    GameObject* hovered = nullptr;      // the object under the pointer
    bool eligibleForClick = false;
};

using MoveDirection = input::NavDirection;

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
struct MoveHandler {
    virtual ~MoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};
struct SubmitHandler {
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
struct CancelHandler {
    virtual ~CancelHandler() = default;
    virtual void OnCancel() = 0;
};

}  // namespace engine::ui
