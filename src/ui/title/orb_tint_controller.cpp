/*
 * Copies the orb's tint colour to the target sprite in LateUpdate; without an orb the last colour
 * stays.
 */
#include "ui/title/orb_tint_controller.h"

#include "engine/render/sprite_renderer.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbTintController, engine::Component)

void OrbTintController::LateUpdate() {
    const OrbController* orb = orbController.Get();
    if (!orb) return;
    if (auto* sprite = target.Get()) sprite->color = orb->GetTintColor();
}

}  // namespace ui::title
