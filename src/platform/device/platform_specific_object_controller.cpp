/*
 * Deactivates its object at Start when availableOnConsoles is off and the device manager reports
 * console play; with the field's default, true, nothing happens.
 */
#include "platform/device/platform_specific_object_controller.h"

#include "engine/object/game_object.h"
#include "input/devices/device_manager.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(PlatformSpecificObjectController, engine::Component)

void PlatformSpecificObjectController::Start() {
    if (!availableOnConsoles && input::devices::DeviceManager::GetPlayingOnConsole()) gameObject()->SetActive(false);
}

}  // namespace platform::device
