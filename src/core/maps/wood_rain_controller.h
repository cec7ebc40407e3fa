#pragma once
// Map dressing: plays its particle system each time the game manager's
// channel of that name is called.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class WoodRainController : public engine::Component {
    SPROUT_COMPONENT(WoodRainController)
public:
    std::string channel;
    void Start() override;
    static void Describe(engine::TypeBuilder<WoodRainController>& t) {
        t.Field("channel", &WoodRainController::channel);
    }
};

}  // namespace core::maps
