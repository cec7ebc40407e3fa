/*
 * Copies the orb's circles colour to the target sprite on each LateUpdate; without an orb, the
 * sprite keeps its colour.
 */
#include "ui/title/orb_circles_controller.h"

#include "engine/render/sprite_renderer.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbCirclesController, engine::Component)

void OrbCirclesController::LateUpdate() {
    const OrbController* orb = orbController.Get();
    if (!orb) return;
    if (auto* sprite = target.Get()) sprite->color = orb->GetCirclesColor();
}

}  // namespace ui::title
