#pragma once
// Calls a channel the first time the player walks into its trigger (for
// example the order that sets a squad of IRS members on the player).
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::physics {
class Collider;
}  // namespace engine::physics

namespace combat::enemies {

class ChannelTriggerController : public engine::Component {
    SPROUT_COMPONENT(ChannelTriggerController)
public:
    std::string channel;
    bool once = true;
    bool called = false;

    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<ChannelTriggerController>& t) {
        t.Field("channel", &ChannelTriggerController::channel).Field("once", &ChannelTriggerController::once);
    }
};

}  // namespace combat::enemies
