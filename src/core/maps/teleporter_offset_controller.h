#pragma once
// Scene data only: an offset that a teleporter crop adds to the arrival of
// an object landing here.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class TeleporterOffsetController : public engine::Component {
    SPROUT_COMPONENT(TeleporterOffsetController)
public:
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 GetOffset() const { return offset; }
    static void Describe(engine::TypeBuilder<TeleporterOffsetController>& t) {
        t.Field("offset", &TeleporterOffsetController::offset);
    }
};

}  // namespace core::maps
