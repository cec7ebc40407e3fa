#pragma once
// Keeps its object (costly dressing) only on high hardware: when enabled on
// low hardware the object deactivates itself.
#include "engine/object/field_traits.h"

namespace platform::device {

class SetQuality : public engine::Component {
    SPROUT_COMPONENT(SetQuality)
public:
    void OnEnable() override;
    static void Describe(engine::TypeBuilder<SetQuality>&) {}
};

}  // namespace platform::device
