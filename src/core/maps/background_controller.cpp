/*
 * Scales its object so that a picture of width by height covers the view of the camera found on
 * its parents at start.
 */
#include "core/maps/background_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/render/camera.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(BackgroundController, engine::Component)

void BackgroundController::Start() { camera_ = gameObject()->GetComponentInParent<engine::render::Camera>(); }

void BackgroundController::Update() {
    engine::render::Camera* camera = camera_.Get();
    if (!camera || width <= 0 || height <= 0) return;
    const float halfHeight = camera->ViewHalfHeight();
    // The larger ratio wins, so neither direction leaves a gap: half height 5, aspect 2 and a 10
    // by 10 picture give 2 and 1, hence scale 2.
    const float scale = std::max(2 * halfHeight * camera->aspect() / width, 2 * halfHeight / height);
    engine::Vec3 s = transform().LocalScale();
    if (s.x != scale || s.y != scale) transform().SetLocalScale({scale, scale, s.z});
}

}  // namespace core::maps
