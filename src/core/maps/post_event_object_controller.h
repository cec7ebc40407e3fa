#pragma once
// A content switch: shows its object only once the save flag `identifier`
// is set; it decides before its first frame.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class PostEventObjectController : public engine::Component {
    SPROUT_COMPONENT(PostEventObjectController)
public:
    std::string identifier;
    void Start() override;
    static void Describe(engine::TypeBuilder<PostEventObjectController>& t) {
        t.Field("identifier", &PostEventObjectController::identifier);
    }
};

}  // namespace core::maps
