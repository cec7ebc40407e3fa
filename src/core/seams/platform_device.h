#pragma once
// Seams provided by platform/device (device adaptation).
//   TouchScreen  implemented by MobileEnvironment; called by the touch
//                controls' sizing (input/devices), which falls back to the
//                platform's device facts without it.
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace core::seams {

// What the touch controls' sizing needs to know about the screen.
class TouchScreen {
public:
    virtual ~TouchScreen() = default;
    // Scale of the touch controls: larger on dense and on large screens.
    virtual float TouchSizeCoefficient() const = 0;
    // Pixels, origin bottom-left; an empty rectangle means the whole screen.
    virtual engine::Rect TouchSafeArea() const = 0;
};

}  // namespace core::seams

SPROUT_SEAM(TouchScreen, "platform/device", "MobileEnvironment")
