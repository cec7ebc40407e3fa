#pragma once
// Map dressing: turns a moon around its pivot every frame on scaled time,
// the moon itself kept upright.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace core::maps {

class SpaceController : public engine::Component {
    SPROUT_COMPONENT(SpaceController)
public:
    float orbitSpeed = 8;
    engine::Ref<engine::GameObject> moonPivot, moon;
    void Update() override;
    static void Describe(engine::TypeBuilder<SpaceController>& t) {
        t.Field("orbitSpeed", &SpaceController::orbitSpeed)
            .Field("moonPivot", &SpaceController::moonPivot)
            .Field("moon", &SpaceController::moon);
    }
};

}  // namespace core::maps
