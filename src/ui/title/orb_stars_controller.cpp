/*
 * Copies the orb's star colour to the target sprite in LateUpdate; without an orb the last colour
 * stays.
 */
#include "ui/title/orb_stars_controller.h"

#include "engine/render/sprite_renderer.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbStarsController, engine::Component)

void OrbStarsController::LateUpdate() {
    const OrbController* orb = orbController.Get();
    if (!orb) return;
    if (auto* sprite = target.Get()) sprite->color = orb->GetStarColor();
}

}  // namespace ui::title
