/*
 * Each frame, Update looks for a reason to leave the selection alone, and only if it finds none
 * selects the first button in list order that is active in the hierarchy.
 */
#include "ui/title/menu_menu_controller.h"

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "input/devices/device_manager.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(MenuMenuController, engine::Component)

namespace {
// The event system set on the component wins over the current one; both may be null, so callers
// check.
engine::ui::EventSystem* Events(const engine::Ref<engine::ui::EventSystem>& own) {
    return own.Get() ? own.Get() : engine::ui::EventSystem::Current();
}
}  // namespace

void MenuMenuController::Update() {
    engine::ui::EventSystem* events = Events(eventSystem);
    if (!events || events->currentSelectedGameObject() || menuButtonControllers.empty() ||
        engine::Time::timeScale() == 0)
        return;
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (!devices || !devices->IsHaveJoystick()) return;
    for (const auto& button : menuButtonControllers)
        if (auto* b = button.Get(); b && b->gameObject()->activeInHierarchy()) {
            events->SetSelectedGameObject(b->gameObject());
            lastSelected = b->gameObject();
            return;
        }
}

// Clears the selection so that it does not stay on a button of a menu that has gone.
void MenuMenuController::OnDisable() {
    if (engine::ui::EventSystem* events = Events(eventSystem)) events->ClearSelection();
}

}  // namespace ui::title
