#pragma once
// Map dressing: spins its object every frame on scaled time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class SpinController : public engine::Component {
    SPROUT_COMPONENT(SpinController)
public:
    float speed = 8;
    void Update() override;
    static void Describe(engine::TypeBuilder<SpinController>& t) { t.Field("speed", &SpinController::speed); }
};

}  // namespace core::maps
