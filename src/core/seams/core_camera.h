#pragma once
// Seams provided by core/camera.
//   GameCamera  implemented by CameraController; called by GameManager's
//               forwarding (CameraShake, CameraRotShake, the secondary focus).
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace core::seams {

// The gameplay camera (CameraController).
class GameCamera {
public:
    virtual ~GameCamera() = default;
    // The shake amount becomes the larger of the current one and amount times the shake option.
    virtual void Shake(float amount) = 0;
    virtual void RotShake(float amount) = 0;
    // A second point of interest the camera leans towards; null for none.
    virtual void SetSecondaryFocus(engine::GameObject* focus) = 0;
    virtual engine::GameObject* GetSecondaryFocus() const = 0;
    // What game rules count as on screen: the unshaken view at the fixed
    // logical resolution, the same in every window. False when unknown.
    virtual bool GetLogicalView(engine::Rect& /*out*/) const { return false; }
};

}  // namespace core::seams

SPROUT_SEAM(GameCamera, "core/camera", "CameraController")
