/*
 * Turns the platform's device facts into a power score and a quality level once, when the
 * component awakes. The processor frequency gives a base score, which shader level, core count,
 * graphics memory and system memory then scale up or down. The level is found by comparing that
 * score with thresholds that grow with the number of screen pixels. Components reading the
 * singleton before its Awake see level 0, which counts as low hardware.
 */
#include "platform/device/detect_hardware.h"

#include <array>
#include <string>

#include "engine/base/log.h"
#include "engine/services/services.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(DetectHardware, engine::Component)

namespace {

struct Frequency {
    std::string_view model;
    int mhz;
};

// Models match by their whole identifier, so a model without its own row is not found, however
// close its name. A listed figure wins over the one the platform reports.
const std::array kFrequencies = {
    Frequency{"iPad7,3", 9240},     Frequency{"iPad7,5", 9240},     Frequency{"iPad7,6", 9240},
    Frequency{"iPad7,11", 9240},    Frequency{"iPad7,12", 9240},    Frequency{"iPad8,1", 10640},
    Frequency{"iPad8,5", 12760},    Frequency{"iPad11,6", 9960},    Frequency{"iPad11,7", 9960},
    Frequency{"iPad12,1", 10600},   Frequency{"iPad12,2", 10600},   Frequency{"iPhone9,1", 9360},
    Frequency{"iPhone9,2", 9360},   Frequency{"iPhone9,3", 9360},   Frequency{"iPhone9,4", 9360},
    Frequency{"iPhone10,1", 9560},  Frequency{"iPhone10,2", 9560},  Frequency{"iPhone10,3", 9560},
    Frequency{"iPhone10,4", 9560},  Frequency{"iPhone10,5", 9560},  Frequency{"iPhone10,6", 9560},
    Frequency{"iPhone11,2", 9960},  Frequency{"iPhone11,4", 9960},  Frequency{"iPhone11,6", 9960},
    Frequency{"iPhone11,8", 9960},  Frequency{"iPhone12,1", 10640}, Frequency{"iPhone12,3", 10640},
    Frequency{"iPhone12,5", 10640}, Frequency{"iPhone12,8", 10640}, Frequency{"iPhone13,1", 11600},
    Frequency{"iPhone13,2", 11600}, Frequency{"iPhone13,3", 11600}, Frequency{"iPhone13,4", 11600},
    Frequency{"iPhone14,1", 12920}, Frequency{"iPhone14,2", 12920}, Frequency{"iPhone14,3", 12920},
    Frequency{"iPhone14,4", 12920}, Frequency{"iPhone14,5", 12920},
};

}  // namespace

int KnownFrequencyMHz(std::string_view model) {
    for (const Frequency& f : kFrequencies)
        if (f.model == model) return f.mhz;
    return 0;
}

QualityEstimate EstimateQuality(const engine::services::DeviceFacts& d) {
    QualityEstimate q;
    long long f = KnownFrequencyMHz(d.model);
    if (f == 0) f = d.processorFrequencyMHz;
    // With neither a listed nor a reported frequency, 2000 keeps the score above zero.
    if (f <= 0) f = 2000;
    q.frequency = static_cast<int>(f);

    // The score is 64-bit because the factors below can multiply the frequency by up to 1920 (40 *
    // 8 * 6), which could overflow an int for a large reported value.
    long long p = 10 * f;
    const int s = d.graphicsShaderLevel;
    // Below shader level 40 the base of ten times the frequency is cut or kept; from 40 on it is
    // replaced, not multiplied.
    if (s < 10) p /= 4;
    else if (s < 20) p /= 2;
    else if (s < 40) {
    } else if (s < 50) p = 20 * f;
    else p = 40 * f;

    if (d.processorCount < 4) p /= 2;

    const int g = d.graphicsMemoryMB;
    if (g >= 4096) p *= 8;
    else if (g >= 2048) p *= 4;
    else if (g >= 1024) p *= 3;
    else p /= 2;

    const int r = d.systemMemoryMB;
    if (r < 2048) p /= 2;
    else if (r <= 4096) p *= 2;
    else if (r <= 8192) p *= 4;
    else p *= 6;
    q.fillrate = p;

    const double pixels = static_cast<double>(d.screenWidth) * d.screenHeight;
    // Climbs while the score beats the current threshold and stops at the first it does not beat.
    // On 1920x1080 the thresholds are about 87744, 1228416 and 2632320, so a score of 240000 gives
    // level 1. The bound of 3 leaves the last entry of levelmult unread here.
    int level = 0;
    while (level < 3 && (pixels + 120000) * 0.00008 * DetectHardware::levelmult[level] < static_cast<double>(p)) ++level;
    q.level = level;
    return q;
}

void DetectHardware::Awake() {
    // An instance that fails to register stops here and keeps level 0.
    if (!RegisterSingleton()) return;
    auto* services = engine::services::Services::Current();
    const engine::services::DeviceFacts facts = services ? services->Device().Facts() : engine::services::DeviceFacts{};
    const QualityEstimate q = EstimateQuality(facts);
    engine::log::Info("Frequency:" + std::to_string(q.frequency) + " shaderLevel:" + std::to_string(facts.graphicsShaderLevel) +
                      " Ram:" + std::to_string(facts.systemMemoryMB) + " Vram:" + std::to_string(facts.graphicsMemoryMB) +
                      " CpuCount:" + std::to_string(facts.processorCount) + " Screen:" + std::to_string(facts.screenWidth) +
                      "x" + std::to_string(facts.screenHeight) + " fillrate:" + std::to_string(q.fillrate));
    level_ = q.level;
    isHighHardware_ = level_ > 0;
    engine::log::Info("QualityLevel:" + std::to_string(level_));
}

}  // namespace platform::device
