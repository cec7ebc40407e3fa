#pragma once
// An element a drag-to-scroll list can click for the player (an item slot, a
// menu header): the component on the element's object implements it.
namespace engine {
class GameObject;
}

namespace input::swipe {

class Clicked {
public:
    virtual ~Clicked() = default;
    virtual void OnClickExternal() = 0;
};

// The clickable element on `go` itself, or null.
Clicked* ClickedOn(const engine::GameObject* go);
// The clickable element on `go` or the nearest of its parents, or null.
Clicked* ClickedInParents(const engine::GameObject* go);

}  // namespace input::swipe
