#pragma once
// Sizes the touch stick for the device when it is created: its offset, its
// ring size, its knob size and its knob range are multiplied by the touch
// size coefficient. The stick is not moved for the safe area.
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::touch {
class OnScreenStick;
}

namespace input::devices {

class SetFixedSizeTouchStick : public engine::Component {
    SPROUT_COMPONENT(SetFixedSizeTouchStick)
public:
    engine::Ref<engine::touch::OnScreenStick> touchStick;  // none: the one on this object

    void Awake() override;

    static void Describe(engine::TypeBuilder<SetFixedSizeTouchStick>& t) {
        t.Field("touchStick", &SetFixedSizeTouchStick::touchStick);
    }
};

}  // namespace input::devices
