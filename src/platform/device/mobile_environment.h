#pragma once
// MobileEnvironment (one for the game, in the managers' scene): keeps the
// screen awake, tracks the safe area (the part of the screen notches and
// rounded corners leave free) and gives the touch controls their size
// coefficient, through the TouchScreen seam.
//
// The safe area is the corrections table's rectangle for the device model in
// its current orientation when the table has one, else the platform's. It is
// read every frame; a change is stored and raised on SafeAreaEvt.
#include <optional>
#include <string_view>

#include "core/base/singleton.h"
#include "core/seams/platform_device.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/services/device.h"

namespace platform::device {

// The table's rectangle (pixels, x, y, width, height) for a model in an
// orientation, if it has one.
std::optional<engine::Rect> CustomSafeArea(std::string_view model, engine::services::ScreenOrientation orientation);

// The safe area for these facts: the table's, else the platform's, else
// (empty) the whole screen. `custom` tells which one it was.
engine::Rect SafeAreaFor(const engine::services::DeviceFacts& facts, bool* custom = nullptr);

class MobileEnvironment : public core::base::Singleton<MobileEnvironment>, public core::seams::TouchScreen {
    SPROUT_COMPONENT(MobileEnvironment)
public:
    static constexpr int PieceScreen = 4;

    engine::Rect currentSafeArea;
    bool mIsShowMessage = false;  // the safe area's source was logged
    // In development builds, doubles the touch controls' size.
    bool resizeTouchStick = false;

    engine::Event<const engine::Rect&> SafeAreaEvt;

    const engine::Rect& CurrentSafeArea() const { return currentSafeArea; }
    // The safe area now (logs its source on the first call of the run).
    engine::Rect GetSafeArea();

    // The touch controls' scale from the screen's density and width.
    static float Coefficient();

    float TouchSizeCoefficient() const override { return Coefficient(); }
    engine::Rect TouchSafeArea() const override { return currentSafeArea; }

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MobileEnvironment>& t) {
        t.Field("resizeTouchStick", &MobileEnvironment::resizeTouchStick);
    }
};

}  // namespace platform::device
