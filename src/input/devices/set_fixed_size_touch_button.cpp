/*
 * Scales a touch button once at start, then positions it against the safe area whenever the screen
 * facts change. Place computes from startOffset and not from the button's present position, so
 * repeated placing does not add up the insets.
 */
#include "input/devices/set_fixed_size_touch_button.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/touch/on_screen_button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/devices/touch_screen.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetFixedSizeTouchButton, engine::Component)

namespace {
// The assigned button takes precedence over one on the same object.
engine::ui::RectTransform* ButtonRect(SetFixedSizeTouchButton& self) {
    engine::touch::OnScreenButton* b = self.touchButton.Get();
    if (!b) b = self.gameObject()->GetComponent<engine::touch::OnScreenButton>();
    return b ? engine::ui::RectOf(b->gameObject()) : nullptr;
}
}  // namespace

void SetFixedSizeTouchButton::Start() {
    engine::ui::RectTransform* rect = ButtonRect(*this);
    if (!rect) {
        engine::log::Warning("SetFixedSizeTouchButton: " + gameObject()->Path() + " has no touch button to size");
        return;
    }
    engine::ui::Canvas* canvas = rect->RootCanvas();
    const float c = TouchSizeInCanvasUnits(CurrentTouchScreen(), engine::ui::UiSystem::ScreenSize(),
                                           canvas ? canvas->CurrentScaleFactor() : 1.0f);
    // Overwrites whatever the scene stored: an offset of (-100, 80) with c = 1.5 becomes (-150,
    // 120).
    startOffset = rect->AnchoredPosition() * c;
    rect->SetSizeDelta(rect->SizeDelta() * c);
    started_ = true;
    Place();
}

void SetFixedSizeTouchButton::Update() {
    if (!started_) return;
    // The device raises no safe-area notification; comparing with what was
    // applied is cheap and catches rotations and window resizes alike.
    const TouchScreenFacts f = CurrentTouchScreen();
    // The interface size is compared too, because it changes the pixel ratio in Place even when
    // the device's own values stay the same.
    if (f.safeArea != appliedArea_ || f.screen != appliedScreen_ || engine::ui::UiSystem::ScreenSize() != appliedUiScreen_)
        Place();
}

void SetFixedSizeTouchButton::Place() {
    engine::ui::RectTransform* rect = ButtonRect(*this);
    if (!rect) return;
    const TouchScreenFacts f = CurrentTouchScreen();
    const engine::Vec2 ui = engine::ui::UiSystem::ScreenSize();
    engine::ui::Canvas* canvas = rect->RootCanvas();
    // Example: a device 2400 pixels wide, an interface 1200 wide and a canvas scale of 1.5 give
    // 1.5 * 2 = 3 device pixels per canvas unit. A zero interface width falls back to a ratio of
    // 1.
    const float canvasScale = canvas ? canvas->CurrentScaleFactor() : 1.0f;
    // Safe-area pixels are the device's; the interface may draw at another size.
    const float pixelsPerUnit = canvasScale * (ui.x > 0 ? f.screen.x / ui.x : 1.0f);
    rect->SetAnchoredPosition(SafeAreaAdjustedOffset(startOffset, rect->AnchorMin(), f.safeArea, f.screen, pixelsPerUnit));
    // Recorded only after placing, so an early return above leaves the difference standing and
    // Update tries again.
    appliedArea_ = f.safeArea;
    appliedScreen_ = f.screen;
    appliedUiScreen_ = ui;
}

}  // namespace input::devices
