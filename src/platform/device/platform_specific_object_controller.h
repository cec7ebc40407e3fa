#pragma once
// Hides its object on consoles when it is not available there (a quit
// button, a link to a web page), before its first frame.
#include "engine/object/field_traits.h"

namespace platform::device {

class PlatformSpecificObjectController : public engine::Component {
    SPROUT_COMPONENT(PlatformSpecificObjectController)
public:
    bool availableOnConsoles = true;

    void Start() override;

    static void Describe(engine::TypeBuilder<PlatformSpecificObjectController>& t) {
        t.Field("availableOnConsoles", &PlatformSpecificObjectController::availableOnConsoles);
    }
};

}  // namespace platform::device
