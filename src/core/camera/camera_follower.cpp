/*
 * Places the object each LateUpdate at the main camera's x and y plus the configured offset,
 * writing its own z back unchanged.
 */
#include "core/camera/camera_follower.h"

#include "engine/object/game_object.h"
#include "engine/render/camera.h"

namespace core::camera {

SPROUT_REGISTER_COMPONENT(CameraFollower, engine::Component)

void CameraFollower::Describe(engine::TypeBuilder<CameraFollower>& t) {
    t.Field("offset", &CameraFollower::offset).TransformNotHashed();  // follows the camera, which only shows
}

void CameraFollower::LateUpdate() {
    const engine::render::Camera* cam = engine::render::Camera::Main();
    // Without a main camera the object simply keeps its last position.
    if (!cam) return;
    const engine::Vec3 at = cam->transform().Position();
    const float depth = transform().Position().z;
    transform().SetPosition({at.x + offset.x, at.y + offset.y, depth});
}

}  // namespace core::camera
