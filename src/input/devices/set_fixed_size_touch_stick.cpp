/*
 * Multiplies the offset and every dimension of a touch stick by one coefficient, in place and
 * once, in Awake. A second pass would scale the already scaled values again.
 */
#include "input/devices/set_fixed_size_touch_stick.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/touch/on_screen_stick.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/devices/touch_screen.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(SetFixedSizeTouchStick, engine::Component)

void SetFixedSizeTouchStick::Awake() {
    engine::touch::OnScreenStick* stick = touchStick.Get();
    if (!stick) stick = gameObject()->GetComponent<engine::touch::OnScreenStick>();
    engine::ui::RectTransform* ring = stick ? engine::ui::RectOf(stick->gameObject()) : nullptr;
    if (!ring) {
        engine::log::Warning("SetFixedSizeTouchStick: " + gameObject()->Path() + " has no touch stick to size");
        return;
    }
    engine::ui::Canvas* canvas = ring->RootCanvas();
    const float c = TouchSizeInCanvasUnits(CurrentTouchScreen(), engine::ui::UiSystem::ScreenSize(),
                                           canvas ? canvas->CurrentScaleFactor() : 1.0f);
    ring->SetAnchoredPosition(ring->AnchoredPosition() * c);
    ring->SetSizeDelta(ring->SizeDelta() * c);
    // The knob is optional; without one the ring and the range are still scaled.
    if (engine::ui::RectTransform* knob = stick->knob.Get()) knob->SetSizeDelta(knob->SizeDelta() * c);
    // Scaled with the ring to keep their proportion: ring 200 and range 60 at 1.5 become 300 and
    // 90.
    stick->movementRange *= c;
}

}  // namespace input::devices
