#pragma once
// On high hardware, lifts the frame-rate cap when created. "No cap" here
// means following the display: vertical sync on and the platform's own rate,
// since running the frame loop unpaced would run every per-frame rule many
// times too fast. Low hardware keeps the defaults. The loading controller
// puts the platform's rate back at each scene change.
#include "engine/object/field_traits.h"

namespace platform::device {

class SetMaxFPS : public engine::Component {
    SPROUT_COMPONENT(SetMaxFPS)
public:
    void Awake() override;
    static void Describe(engine::TypeBuilder<SetMaxFPS>&) {}
};

}  // namespace platform::device
