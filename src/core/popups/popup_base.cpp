#include "core/popups/popup_base.h"

#include "core/popups/popup_spawner_controller.h"
#include "engine/ui/event_system.h"
#include "input/devices/device_manager.h"

namespace core::popups {

SPROUT_REGISTER_COMPONENT(PopupBase, engine::Component)

void PopupBase::Describe(engine::TypeBuilder<PopupBase>& t) {
    t.Field("popupSpawnerController", &PopupBase::popupSpawnerController)
        .Field("eventSystem", &PopupBase::eventSystem);
}

void PopupBase::Connect(PopupSpawnerController* spawner, engine::ui::EventSystem* events) {
    popupSpawnerController = spawner;
    eventSystem = events;
}

engine::ui::EventSystem* PopupBase::GetEventSystem() const { return eventSystem.Get(); }
PopupSpawnerController* PopupBase::GetSpawner() const { return popupSpawnerController.Get(); }

void PopupBase::OnEnable() {
    // One request per enable, taken back once: the device manager counts them.
    if (auto* devices = input::devices::DeviceManager::Instance()) {
        devices->SetViewTouchStick(false);
        hidingSticks_ = true;
    }
}

void PopupBase::OnDisable() {
    if (!hidingSticks_) return;
    hidingSticks_ = false;
    if (auto* devices = input::devices::DeviceManager::Instance()) devices->SetViewTouchStick(true);
}

void PopupBase::OnDestroy() {
    // A popup destroyed without LosePopup (its own Destroy, or its scene going)
    // must not stay the spawner's current popup nor keep time stopped.
    if (PopupSpawnerController* spawner = popupSpawnerController.Get()) spawner->ForgetPopup(this);
}

}  // namespace core::popups
