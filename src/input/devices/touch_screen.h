#pragma once
// What the touch controls' sizing needs to know about the screen: the touch
// size coefficient and the safe area (the part of the screen that notches
// and rounded corners leave free). The device adaptation manager answers
// through its seam (core/seams/platform_device.h) when it exists, with its
// model corrections; until then the platform's device facts answer.
#include "core/seams/platform_device.h"
#include "engine/base/math.h"

namespace input::devices {

// The screen density a control's authored size is meant for: at this many
// dots per inch its size in canvas units is its size in pixels.
constexpr float kTouchReferenceDpi = 160.0f;

// The coefficient from raw device facts: dpi / kTouchReferenceDpi, times 1.5
// when the screen is wider than 7 inches (a tablet). A missing or absurd dpi
// counts as the reference density.
float TouchSizeCoefficientFor(float dpi, int screenWidthPixels);

struct TouchScreenFacts {
    float coefficient = 1;
    engine::Rect safeArea;  // pixels, origin bottom-left; never empty
    engine::Vec2 screen;    // the safe area's screen, in pixels
};
// The connected TouchScreen's answers, else the device facts' (else the
// interface's screen with no insets).
TouchScreenFacts CurrentTouchScreen();

// The coefficient in the canvas units of an interface drawn `uiScreen`
// pixels wide (the device's screen may have more pixels than the interface
// draws) on a canvas of scale `canvasScale`, so a control keeps its size on
// the glass.
float TouchSizeInCanvasUnits(const TouchScreenFacts& facts, engine::Vec2 uiScreen, float canvasScale);

// Where a touch button's offset goes on a screen with that safe area: the
// insets on the sides of the button's anchor are added (table by anchor),
// converted from screen pixels into canvas units (`pixelsPerUnit`: screen
// pixels per canvas unit).
engine::Vec2 SafeAreaAdjustedOffset(engine::Vec2 offset, engine::Vec2 anchor, const engine::Rect& safeArea,
                                    engine::Vec2 screen, float pixelsPerUnit);

}  // namespace input::devices
