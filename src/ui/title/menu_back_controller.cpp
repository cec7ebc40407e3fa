#include "ui/title/menu_back_controller.h"

#include "input/devices/device_manager.h"
#include "ui/title/menu_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(MenuBackController, engine::Component)

void MenuBackController::Update() {
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (!devices || !devices->BackButtonDown()) return;
    if (MenuController* menu = menuController.Get()) {
        menu->SwapState(menuStateToGoTo);
        backAudio.Play();
    }
}

}  // namespace ui::title
