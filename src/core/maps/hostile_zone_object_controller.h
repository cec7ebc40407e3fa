#pragma once
// A content switch: keeps its object only on maps whose hostile setting
// matches; it decides before its first frame.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class HostileZoneObjectController : public engine::Component {
    SPROUT_COMPONENT(HostileZoneObjectController)
public:
    bool appearsInHostileZone = true;
    void Start() override;
    static void Describe(engine::TypeBuilder<HostileZoneObjectController>& t) {
        t.Field("appearsInHostileZone", &HostileZoneObjectController::appearsInHostileZone);
    }
};

}  // namespace core::maps
