/*
 * Lists the device manager's gamepad style names with the current one selected, and hands a chosen
 * index straight back to it. Names and index must therefore keep the same order. Without a device
 * manager Setup sets no choices and Select does nothing.
 */
#include "ui/options_screens/gamepad_style_selector_setup_controller.h"

#include "input/devices/device_manager.h"
#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(GamepadStyleSelectorSetupController, SelectorSetupBase)

void GamepadStyleSelectorSetupController::Setup() {
    auto* devices = input::devices::DeviceManager::Instance();
    if (!devices) return;
    SetChoices(devices->GetGamepadStyleNames(), devices->GetCurrentGamepadStyleIndex());
}

void GamepadStyleSelectorSetupController::Select(int value) {
    if (auto* devices = input::devices::DeviceManager::Instance()) devices->SetCurrentGamepadStyleIndex(value);
}

}  // namespace ui::options_screens
