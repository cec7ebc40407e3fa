/*
 * Keeps the event system's selection on a visible menu element while a joystick is connected. Each
 * Update first lets Detect move currentElement to wherever navigation took the selection; if the
 * selection is lost, Reselect works out a starting index and Select walks the list from there.
 * Select and SelectObject change both the index and the event system's selection, while Detect
 * changes only the index.
 */
#include "input/devices/menu_select.h"

#include <string>

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"
#include "input/devices/joystick_connected.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(MenuSelect, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using engine::GameObject;
using engine::ui::Selectable;

void MenuSelect::Describe(engine::TypeBuilder<MenuSelect>& t) {
    t.Field("menu", &MenuSelect::menu)
        .Field("defaultStartSelect", &MenuSelect::defaultStartSelect)
        .Field("currentElement", &MenuSelect::currentElement)
        .Method("Detect", &MenuSelect::Detect);
}

engine::ui::EventSystem* MenuSelect::Events() const {
    if (engine::ui::EventSystem* es = events_.Get()) return es;
    return engine::ui::EventSystem::Current();
}

// Gives null both for an index out of range and for an empty entry, so callers can pass -1 or the
// list size.
Selectable* MenuSelect::ElementAt(int index) const {
    if (index < 0 || index >= static_cast<int>(menu.size())) return nullptr;
    return menu[static_cast<size_t>(index)].Get();
}

GameObject* MenuSelect::GetCurrentSelected() const {
    engine::ui::EventSystem* es = Events();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void MenuSelect::SelectObject(GameObject* object) {
    // One pass both finds the object and deselects the rest, so the others are deselected even
    // when it is not found. If it is listed twice, the first index counts. Null matches no entry
    // and ends in the warning.
    int found = -1;
    for (size_t i = 0; i < menu.size(); ++i) {
        Selectable* s = menu[i].Get();
        if (!s) continue;
        if (s->gameObject() == object) {
            if (found < 0) found = static_cast<int>(i);
        } else {
            s->OnDeselect();
        }
    }
    if (found < 0) {
        // Selecting something outside the menu would keep the selection off the
        // menu for good; with nothing selected the next frame picks a visible element.
        engine::log::Warning("MenuSelect " + gameObject()->Path() + ": " + (object ? object->name() : std::string("NULL")) +
                             " is not in its menu; nothing selected");
        return;
    }
    currentElement = found;
    if (engine::ui::EventSystem* es = Events()) es->SetSelectedGameObject(object);
    if (DebugPlus::IsWritten(LogTypeGame::All))
        DebugPlus::Log("Select Object: " + std::to_string(found) + " name:" + object->name(), LogTypeGame::All);
}

void MenuSelect::Select(int index, int sign) {
    if (!JoystickConnected()) {
        DebugPlus::Log("Select fail, joystick not have", LogTypeGame::All);
        return;
    }
    if (sign == 0) sign = 1;  // a zero step would never leave the list
    const int n = static_cast<int>(menu.size());
    int found = -1;
    // The walk starts one step past index, which is itself not tested: with four elements,
    // Select(1, +1) tries 2 and 3. That is why -1 and the list size are valid starting points.
    for (int i = index + sign; i >= 0 && i < n; i += sign) {
        Selectable* s = ElementAt(i);
        if (s && s->gameObject()->activeInHierarchy()) {
            found = i;
            break;
        }
    }
    // Leaving before anything is deselected keeps currentElement as it was, so the next attempt
    // starts from the same place.
    if (found < 0) return;
    if (Selectable* old = ElementAt(index)) old->OnDeselect();
    currentElement = found;
    Selectable* element = ElementAt(found);
    if (DebugPlus::IsWritten(LogTypeGame::All))
        DebugPlus::Log("Select " + gameObject()->name() + " : #" + std::to_string(found) + " name:" +
                           element->gameObject()->name(),
                       LogTypeGame::All);
    if (engine::ui::EventSystem* es = Events()) es->SetSelectedGameObject(element->gameObject());
}

// Tests activeSelf only, so an element hidden by its parent still becomes current; Update then
// sees it is not active in the hierarchy and moves on. With no match the index stays.
void MenuSelect::Detect() {
    GameObject* selected = GetCurrentSelected();
    if (!selected) return;
    for (size_t i = 0; i < menu.size(); ++i) {
        Selectable* s = menu[i].Get();
        if (s && s->gameObject() == selected && s->gameObject()->activeSelf()) {
            currentElement = static_cast<int>(i);
            return;
        }
    }
}

void MenuSelect::Awake() { events_ = engine::ui::EventSystem::Current(); }

void MenuSelect::Reselect() {
    // An index outside the list (the list was rebuilt shorter, or bad scene
    // data) would walk off at once and never select again: start from the
    // nearest end instead.
    const int n = static_cast<int>(menu.size());
    // With three elements and currentElement 5, Select(3, -1) tries 2, 1, 0. With currentElement
    // 1, Select(0, +1) tries 1 and 2 and does not wrap round to 0.
    if (currentElement >= n && n > 0) Select(n, -1);
    else if (currentElement < 0) Select(-1, +1);
    else Select(currentElement - 1, +1);
}

void MenuSelect::OnEnable() { Reselect(); }

void MenuSelect::Start() {
    if (!JoystickConnected()) return;
    // SelectObject does not check visibility, so a hidden default is replaced by a later Update.
    if (GameObject* start = defaultStartSelect.Get()) SelectObject(start);
    else Select(-1, +1);
}

void MenuSelect::Update() {
    if (menu.empty()) return;
    GameObject* selected = GetCurrentSelected();
    Selectable* current = ElementAt(currentElement);
    if (!current || selected != current->gameObject()) {
        Detect();
        current = ElementAt(currentElement);
    }
    // Placed after the index has been synchronised, so currentElement is up to date when a pad
    // connects later.
    if (!JoystickConnected()) return;
    // A selection outside the menu is left alone as long as the current element is visible.
    if (!selected || !current || !current->gameObject()->activeInHierarchy()) {
        if (DebugPlus::IsWritten(LogTypeGame::All))
            DebugPlus::Log("Select Update:" + std::to_string(currentElement), LogTypeGame::All);
        Reselect();
    }
}

}  // namespace input::devices
