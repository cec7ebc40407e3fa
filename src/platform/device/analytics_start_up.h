#pragma once
// Starts the analytics service when created: checks its dependencies and,
// when they are there, keeps the default app instance.
#include "engine/object/field_traits.h"

namespace platform::device {

class AnalyticsStartUp : public engine::Component {
    SPROUT_COMPONENT(AnalyticsStartUp)
public:
    void Awake() override;
    static void Describe(engine::TypeBuilder<AnalyticsStartUp>&) {}
};

}  // namespace platform::device
