/*
 * Answers the menus' input queries from one of two sources, chosen anew at each call by
 * MenuHasPad. With a pad, movement comes from DeviceManager2 and the buttons from DeviceManager's
 * getters; without one, both come from the Gorbel actions. MenuStart and MenuCancel ask
 * DeviceManager in either case. A missing manager or action set reads as no input.
 */
#include "ui/pause/menu_input.h"

#include "engine/input/input_system.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"

namespace ui::pause {

using input::devices::DeviceManager;
using input::devices::DeviceManager2;

namespace {
const input::devices::GorbelActions* Keys() {
    // Null whenever a pad is present, so callers check the result before reading an action.
    return MenuHasPad() ? nullptr : DeviceManager::GetGorbelActions();
}
}  // namespace

bool MenuHasPad() {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    return dm2 && dm2->IsHaveJoystick();
}

bool MenuWantsFocus() {
    if (MenuHasPad()) return true;
    // The device touched last, not the one that last drove an action: a tap
    // on a menu drives none.
    const auto* input = engine::input::InputSystem::Current();
    // Without a pad, only a last touch gives false; a missing input system counts as wanting
    // focus.
    return !input || input->LastDeviceKind() != engine::input::InputKind::Touch;
}

engine::Vec2 MenuMove() {
    // Instance() needs no check here, as MenuHasPad is true only when it exists.
    if (MenuHasPad()) return DeviceManager2::Instance()->Move().Value();
    const auto* keys = Keys();
    return keys ? keys->Move.Value() : engine::Vec2{};
}

bool MenuInteract() {
    const DeviceManager* dm = DeviceManager::Instance();
    // A pad rules the keys out entirely: if dm is null the answer is false, with no fallback to
    // Keys().
    if (MenuHasPad()) return dm && dm->GetInteractAction();
    const auto* keys = Keys();
    return keys && keys->Interact.WasPressed();
}

bool MenuUse() {
    const DeviceManager* dm = DeviceManager::Instance();
    if (MenuHasPad()) return dm && dm->GetUseAction();
    const auto* keys = Keys();
    return keys && keys->Use.WasPressed();
}

bool MenuSwap() {
    const DeviceManager* dm = DeviceManager::Instance();
    if (MenuHasPad()) return dm && dm->GetSwapAction();
    const auto* keys = Keys();
    return keys && keys->Swap.WasPressed();
}

bool MenuLeftSwap() {
    const DeviceManager* dm = DeviceManager::Instance();
    if (MenuHasPad()) return dm && dm->GetQuickSwapLeftAction();
    const auto* keys = Keys();
    return keys && keys->QuickSwapLeft.WasPressed();
}

bool MenuRightSwap() {
    const DeviceManager* dm = DeviceManager::Instance();
    if (MenuHasPad()) return dm && dm->GetQuickSwapRightAction();
    const auto* keys = Keys();
    return keys && keys->QuickSwapRight.WasPressed();
}

bool MenuStart() {
    const DeviceManager* dm = DeviceManager::Instance();
    return dm && dm->GetStartAction();
}

bool MenuCancel() {
    const DeviceManager* dm = DeviceManager::Instance();
    return dm && dm->GetCancelAction();
}

}  // namespace ui::pause
