/*
 * Copies the orb's sky colour to the camera background in LateUpdate; without an orb the last
 * colour stays.
 */
#include "ui/title/orb_sky_controller.h"

#include "engine/render/camera.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbSkyController, engine::Component)

void OrbSkyController::LateUpdate() {
    const OrbController* orb = orbController.Get();
    if (!orb) return;
    if (auto* camera = target.Get()) camera->backgroundColor = orb->GetSkyColor();
}

}  // namespace ui::title
