#pragma once
// A content switch: removes its object once the save flag `identifier` is
// set; it decides before its first frame.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class DestroyObjectController : public engine::Component {
    SPROUT_COMPONENT(DestroyObjectController)
public:
    std::string identifier;
    void Start() override;
    static void Describe(engine::TypeBuilder<DestroyObjectController>& t) {
        t.Field("identifier", &DestroyObjectController::identifier);
    }
};

}  // namespace core::maps
