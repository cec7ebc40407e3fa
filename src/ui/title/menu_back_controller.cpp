/*
 * Polls the back input every frame and switches the menu to the configured state. OnEnable notes
 * the frame number, and Update ignores input until that frame has passed.
 */
#include "ui/title/menu_back_controller.h"

#include "engine/time/time.h"
#include "input/devices/device_manager.h"
#include "ui/title/menu_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(MenuBackController, engine::Component)

void MenuBackController::OnEnable() { shownFrame_ = engine::Time::frameCount(); }

void MenuBackController::Update() {
    if (engine::Time::frameCount() == shownFrame_) return;
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (!devices || !devices->BackButtonDown()) return;
    if (MenuController* menu = menuController.Get()) {
        menu->SwapState(menuStateToGoTo);
        // Heard only when there was a menu to switch.
        backAudio.Play();
    }
}

}  // namespace ui::title
