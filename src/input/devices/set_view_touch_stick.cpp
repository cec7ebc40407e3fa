/*
 * Requests isEnable from the device manager in Start and, if isDeactivateOnDestroy is set, sends
 * the opposite value in OnDestroy, but only when the request was made.
 */
#include "input/devices/set_view_touch_stick.h"

#include "input/devices/device_manager.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetViewTouchStick, engine::Component)

void SetViewTouchStick::Start() {
    DeviceManager* dm = DeviceManager::Instance();
    if (!dm || !Applies()) return;
    dm->SetViewTouchStick(isEnable);
    requested_ = true;
}

void SetViewTouchStick::OnDestroy() {
    if (!requested_ || !isDeactivateOnDestroy) return;
    if (DeviceManager* dm = DeviceManager::Instance()) dm->SetViewTouchStick(!isEnable);
}

}  // namespace input::devices
