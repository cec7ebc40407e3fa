#pragma once
// CameraFollower: keeps its object centred on the main camera (x and y; its
// own depth stays), after the camera has moved in the same frame. For the
// map dressing that fills the screen (darkness, siren light, dust), which
// must cover the view wherever it goes on a map larger than the screen.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::camera {

class CameraFollower : public engine::Component {
    SPROUT_COMPONENT(CameraFollower)
public:
    engine::Vec2 offset{};  // from the camera's centre

    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<CameraFollower>& t);
};

}  // namespace core::camera
