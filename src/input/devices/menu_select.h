#pragma once
// Menu selection that follows the connected device. With a gamepad or
// joystick the interface's event system moves a selection between elements;
// with touch or mouse there is none. MenuSelect keeps a menu's selection on a
// visible element while a pad is connected.
//
// "Nothing selected" and "a hidden element selected" differ: the event system
// keeps its selection on an element that is hidden (it then takes no input).
// MenuSelect treats both as lost and picks the next visible element after the
// current one; when there is none it selects nothing and tries again every
// frame, so the selection comes back as soon as an element after it shows.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
class EventSystem;
}

namespace input::devices {

class MenuSelect : public engine::Component {
    SPROUT_COMPONENT(MenuSelect)
public:
    std::vector<engine::Ref<engine::ui::Selectable>> menu;  // in navigation order
    engine::Ref<engine::GameObject> defaultStartSelect;     // optional
    int currentElement = 0;

    // Deselects the other elements and selects the object (its index becomes
    // current). An object that is not in the menu is logged and nothing is selected.
    void SelectObject(engine::GameObject* object);
    // From `index`, walks in steps of `sign` (+1/-1) to the first element that
    // is active in the hierarchy and selects it; nothing when the walk leaves
    // the list, or without a joystick.
    void Select(int index, int sign);
    // currentElement follows the selection when it is an active element of the menu.
    void Detect();
    engine::GameObject* GetCurrentSelected() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MenuSelect>& t);

private:
    engine::ui::EventSystem* Events() const;
    engine::ui::Selectable* ElementAt(int index) const;
    // Select(currentElement - 1, +1): the current element again, or the next visible one.
    void Reselect();

    engine::Ref<engine::ui::EventSystem> events_;
};

}  // namespace input::devices
