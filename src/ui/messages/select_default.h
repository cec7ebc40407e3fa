#pragma once
// Selection helpers of the popups: a popup selects through the event system
// its spawner gave it, or the current one.
#include "core/popups/popup_base.h"
#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"

namespace ui::messages {

inline engine::ui::EventSystem* EventsOf(const core::popups::PopupBase& popup) {
    return popup.GetEventSystem() ? popup.GetEventSystem() : engine::ui::EventSystem::Current();
}

inline bool NothingSelected(const core::popups::PopupBase& popup) {
    engine::ui::EventSystem* events = EventsOf(popup);
    return events && !events->currentSelectedGameObject();
}

inline void SelectObject(const core::popups::PopupBase& popup, engine::GameObject* object) {
    engine::ui::EventSystem* events = EventsOf(popup);
    if (events && object && events->currentSelectedGameObject() != object) events->SetSelectedGameObject(object);
}

}  // namespace ui::messages
