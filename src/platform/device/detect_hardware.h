#pragma once
// DetectHardware (one for the game): estimates the device's power once at
// start from its processor, graphics and memory, and classes it as high
// (quality level above 0) or low. SetQuality and SetMaxFPS follow the class.
#include <string_view>

#include "core/base/singleton.h"
#include "engine/object/field_traits.h"
#include "engine/services/device.h"

namespace platform::device {

// The processor frequency (MHz) of models whose platform reports none; 0 when
// the model is not listed.
int KnownFrequencyMHz(std::string_view model);

struct QualityEstimate {
    int frequency = 0;  // MHz used (the table's, the platform's, else 2000)
    long long fillrate = 0;
    int level = 0;      // 0..3
};
// The level for these facts (whole-number steps, truncating).
QualityEstimate EstimateQuality(const engine::services::DeviceFacts& facts);

class DetectHardware : public core::base::Singleton<DetectHardware> {
    SPROUT_COMPONENT(DetectHardware)
public:
    static constexpr float levelmult[4] = {500, 7000, 15000, 50000};

    bool IsHighHardware() const { return isHighHardware_; }
    int QualityLevel() const { return level_; }

    void Awake() override;

    static void Describe(engine::TypeBuilder<DetectHardware>&) {}

private:
    bool isHighHardware_ = false;
    int level_ = 0;
};

}  // namespace platform::device
