/*
 * Gathers the screen's size, safe area and touch coefficient, then turns them into control sizes
 * and offsets in canvas units.
 */
#include "input/devices/touch_screen.h"

#include <cmath>

#include "engine/services/services.h"
#include "engine/ui/ui_system.h"

namespace input::devices {

float TouchSizeCoefficientFor(float dpi, int screenWidthPixels) {
    // Written as a negated range so that a NaN dpi also falls back to the reference.
    if (!(dpi >= 20.0f && dpi <= 2000.0f)) dpi = kTouchReferenceDpi;
    float c = dpi / kTouchReferenceDpi;
    // Width in inches: 1280 pixels at 160 dpi is 8, so the coefficient is 1 x 1.5 = 1.5.
    if (static_cast<float>(screenWidthPixels) / dpi > 7.0f) c *= 1.5f;
    return c;
}

TouchScreenFacts CurrentTouchScreen() {
    TouchScreenFacts f;
    f.screen = engine::ui::UiSystem::ScreenSize();
    engine::Rect area;
    if (auto* svc = engine::services::Services::Current()) {
        const engine::services::DeviceFacts& d = svc->Device().Facts();
        if (d.screenWidth > 0 && d.screenHeight > 0)
            f.screen = {static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight)};
        f.coefficient = TouchSizeCoefficientFor(d.dpi, d.screenWidth);
        area = d.safeArea;
    }
    // Comes after the device facts so that the seam's answers replace theirs; f.screen is kept.
    if (core::seams::TouchScreen* s = core::base::Seam<core::seams::TouchScreen>::Get()) {
        f.coefficient = s->TouchSizeCoefficient();
        area = s->TouchSafeArea();
    }
    if (!(f.coefficient > 0) || !std::isfinite(f.coefficient)) f.coefficient = 1;
    if (area.width <= 0 || area.height <= 0) area = {0, 0, f.screen.x, f.screen.y};
    f.safeArea = area;
    return f;
}

float TouchSizeInCanvasUnits(const TouchScreenFacts& facts, engine::Vec2 uiScreen, float canvasScale) {
    float c = facts.coefficient;
    // With coefficient 2, a 960 pixel interface on a 1920 pixel screen gives 1; a canvas scale of
    // 0.5 then gives 2.
    if (uiScreen.x > 0 && facts.screen.x > 0) c *= uiScreen.x / facts.screen.x;
    if (canvasScale > 0) c /= canvasScale;
    return c;
}

engine::Vec2 SafeAreaAdjustedOffset(engine::Vec2 offset, engine::Vec2 anchor, const engine::Rect& safeArea,
                                    engine::Vec2 screen, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
    const float xMin = safeArea.x, yMin = safeArea.y;
    const float xMax = safeArea.x + safeArea.width, yMax = safeArea.y + safeArea.height;
    engine::Vec2 shift;
    // On a 2000 pixel wide screen with a safe area from 100 to 1900, a left anchor shifts by 100,
    // a right one by -100 and a middle one by 0; at 2 pixels per unit that is 50 units either way.
    if (anchor.x < 1.0f / 3) shift.x = xMin;
    else if (anchor.x > 2.0f / 3) shift.x = xMax - screen.x;
    if (anchor.y < 1.0f / 3) shift.y = yMin;
    else if (anchor.y > 2.0f / 3) shift.y = yMax - screen.y;
    return offset + shift / pixelsPerUnit;
}

}  // namespace input::devices
