#pragma once
// HurtOverlayController: the low-health overlay. Its alpha is the player
// manager's danger level; an inner layer pulses on game time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace ui::hud {

class HurtOverlayController : public engine::Component {
    SPROUT_COMPONENT(HurtOverlayController)
public:
    float freq = 8;
    float amp = 0.25f;
    engine::Ref<engine::ui::CanvasGroup> hurtCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Awake() override;
    void Update() override;
    // 1 − amp + amp × sin(time × freq).
    float Pulse(double time) const;

    static void Describe(engine::TypeBuilder<HurtOverlayController>& t);
};

}  // namespace ui::hud
