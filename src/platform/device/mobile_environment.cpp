/*
 * Picks the safe area from the corrections table, the platform's report or the whole screen, in
 * that order, and publishes changes to it. Update recomputes it each frame, and listeners hear of
 * it when it differs from the stored rectangle. GetSafeArea itself does not store its result, so
 * currentSafeArea lags behind it until the next Update. The touch size coefficient is worked out
 * separately, on demand, from the screen's density and width.
 */
#include "platform/device/mobile_environment.h"

#include <array>
#include <string>

#include "diagnostics/logging/debug_plus.h"
#include "engine/services/services.h"
#include "input/devices/touch_screen.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(MobileEnvironment, engine::Component)

namespace {

using engine::services::ScreenOrientation;

struct Correction {
    std::string_view model;
    ScreenOrientation orientation;
    engine::Rect area;
};

// Phones whose reported safe area is wrong, by model and landscape side.
constexpr auto kLeft = ScreenOrientation::LandscapeLeft;
constexpr auto kRight = ScreenOrientation::LandscapeRight;
// Each model has one row per landscape side, differing in x alone: the inset is on the left for
// LandscapeLeft and on the right for LandscapeRight. For iPhone10,3 the area spans x 90 to 2436 in
// the first and 0 to 2346 in the second. Other orientations have no row and fall through to the
// platform's area.
const std::array kCorrections = {
    Correction{"iPhone10,3", kLeft, {90, 63, 2346, 1062}},  Correction{"iPhone10,3", kRight, {0, 63, 2346, 1062}},
    Correction{"iPhone10,6", kLeft, {90, 63, 2346, 1062}},  Correction{"iPhone10,6", kRight, {0, 63, 2346, 1062}},
    Correction{"iPhone11,2", kLeft, {90, 63, 2346, 1062}},  Correction{"iPhone11,2", kRight, {0, 63, 2346, 1062}},
    Correction{"iPhone11,6", kLeft, {90, 63, 2598, 1179}},  Correction{"iPhone11,6", kRight, {0, 63, 2598, 1179}},
    Correction{"iPhone11,8", kLeft, {66, 42, 1726, 786}},   Correction{"iPhone11,8", kRight, {0, 42, 1726, 786}},
    Correction{"iPhone12,1", kLeft, {66, 42, 1726, 786}},   Correction{"iPhone12,1", kRight, {0, 42, 1726, 786}},
    Correction{"iPhone13,1", kLeft, {88, 63, 2252, 1017}},  Correction{"iPhone13,1", kRight, {0, 63, 2252, 1017}},
    Correction{"iPhone14,4", kLeft, {88, 63, 2252, 1017}},  Correction{"iPhone14,4", kRight, {0, 63, 2252, 1017}},
    Correction{"iPhone13,2", kLeft, {96, 63, 2436, 1107}},  Correction{"iPhone13,2", kRight, {0, 63, 2436, 1107}},
    Correction{"iPhone13,3", kLeft, {96, 63, 2436, 1107}},  Correction{"iPhone13,3", kRight, {0, 63, 2436, 1107}},
    Correction{"iPhone14,2", kLeft, {96, 63, 2436, 1107}},  Correction{"iPhone14,2", kRight, {0, 63, 2436, 1107}},
    Correction{"iPhone14,5", kLeft, {96, 63, 2436, 1107}},  Correction{"iPhone14,5", kRight, {0, 63, 2436, 1107}},
    Correction{"iPhone13,4", kLeft, {96, 63, 2682, 1221}},  Correction{"iPhone13,4", kRight, {0, 63, 2682, 1221}},
    Correction{"iPhone14,3", kLeft, {96, 63, 2682, 1221}},  Correction{"iPhone14,3", kRight, {0, 63, 2682, 1221}},
};

std::string RectText(const engine::Rect& r) {
    // The cast drops fractions, so 62.9 is logged as 62; the rectangle itself is not rounded.
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "(x:" + n(r.x) + ", y:" + n(r.y) + ", width:" + n(r.width) + ", height:" + n(r.height) + ")";
}

// Exact float comparison suits this use: the stored rectangle is a copy of an earlier result, so
// an unchanged source compares equal and raises no event.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The run logs the safe area's source once, whichever environment asks.
bool g_loggedSource = false;

}  // namespace

std::optional<engine::Rect> CustomSafeArea(std::string_view model, ScreenOrientation orientation) {
    for (const Correction& c : kCorrections)
        if (c.model == model && c.orientation == orientation) return c.area;
    return std::nullopt;
}

engine::Rect SafeAreaFor(const engine::services::DeviceFacts& facts, bool* custom) {
    if (std::optional<engine::Rect> table = CustomSafeArea(facts.model, facts.orientation)) {
        if (custom) *custom = true;
        return *table;
    }
    if (custom) *custom = false;
    // Both sides must be positive; a reported area with zero width or height counts as empty and
    // gives way to the full screen.
    if (facts.safeArea.width > 0 && facts.safeArea.height > 0) return facts.safeArea;
    return {0, 0, static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
}

engine::Rect MobileEnvironment::GetSafeArea() {
    auto* services = engine::services::Services::Current();
    // Without services there are no device facts, so the last stored area is returned and Update
    // sees no change.
    if (!services) return currentSafeArea;
    const engine::services::DeviceFacts& facts = services->Device().Facts();
    bool custom = false;
    const engine::Rect area = SafeAreaFor(facts, &custom);
    // The flag is shared by the whole run, so mIsShowMessage becomes true just on the instance
    // that writes the log line. A call that returned early for lack of services does not use it
    // up.
    if (!g_loggedSource) {
        g_loggedSource = true;
        mIsShowMessage = true;
        using diagnostics::logging::DebugPlus;
        const std::string orientation = std::to_string(static_cast<int>(facts.orientation));
        DebugPlus::Log(custom ? "Get SafeArea custom: " + RectText(area) + " Orientation:" + orientation
                              : "Get SafeArea: " + RectText(area) + "  Orientation:" + orientation,
                       diagnostics::logging::LogTypeGame::Gameplay);
    }
    return area;
}

float MobileEnvironment::Coefficient() {
    // A coefficient of 1 leaves sizes as they are when no services exist.
    float c = 1;
    if (auto* services = engine::services::Services::Current()) {
        const engine::services::DeviceFacts& facts = services->Device().Facts();
        // A screen that reports no density counts as the reference one.
        c = input::devices::TouchSizeCoefficientFor(facts.dpi, facts.screenWidth);
    }
#ifndef NDEBUG
    // The method is static, so it must look up the instance to read the switch, and there may be
    // none yet.
    if (MobileEnvironment* env = Instance(); env && env->resizeTouchStick) c *= 2;
#endif
    return c;
}

void MobileEnvironment::Awake() {
    // This comes before the singleton check, so it takes effect even from an instance that is then
    // refused. The seam below is connected by the registered instance alone.
    if (auto* services = engine::services::Services::Current()) services->Application().SetScreenNeverSleeps(true);
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::TouchScreen>::Connect(this);
}

void MobileEnvironment::Update() {
    const engine::Rect area = GetSafeArea();
    if (SameRect(area, currentSafeArea)) return;
    // Store before raising: a listener that reads CurrentSafeArea during the event must get the
    // new rectangle, not the previous one.
    currentSafeArea = area;
    SafeAreaEvt.Invoke(currentSafeArea);
}

}  // namespace platform::device
