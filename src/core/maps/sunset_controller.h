#pragma once
// A content switch: shows its object only on maps with the Sunset flag; it
// decides before its first frame.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class SunsetController : public engine::Component {
    SPROUT_COMPONENT(SunsetController)
public:
    void Start() override;
};

}  // namespace core::maps
