/*
 * Applies vertical sync and the platform's default frame rate on high hardware. DetectHardware
 * must have finished its Awake first; otherwise the device counts as low and nothing is set.
 */
#include "platform/device/set_max_fps.h"

#include "engine/services/services.h"
#include "platform/device/detect_hardware.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(SetMaxFPS, engine::Component)

void SetMaxFPS::Awake() {
    const DetectHardware* hw = DetectHardware::Instance();
    auto* services = engine::services::Services::Current();
    if (!hw || !hw->IsHighHardware() || !services) return;
    engine::services::ApplicationService& app = services->Application();
    app.SetVSyncCount(1);
    app.SetTargetFrameRate(engine::services::kPlatformDefaultFrameRate);
}

}  // namespace platform::device
