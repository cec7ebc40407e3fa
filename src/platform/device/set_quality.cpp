#include "platform/device/set_quality.h"

#include "engine/object/game_object.h"
#include "platform/device/detect_hardware.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(SetQuality, engine::Component)

void SetQuality::OnEnable() {
    // Without the estimate nothing is known against the object: it stays.
    const DetectHardware* hw = DetectHardware::Instance();
    if (hw && !hw->IsHighHardware()) gameObject()->SetActive(false);
}

}  // namespace platform::device
