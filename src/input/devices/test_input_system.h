#pragma once
// Diagnostics: logs every pad button held whenever a pad reports an event.
#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::input {
class InputSystem;
}

namespace input::devices {

class TestInputSystem : public engine::Component {
    SPROUT_COMPONENT(TestInputSystem)
public:
    void Awake() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<TestInputSystem>&) {}

private:
    std::uint32_t handle_ = 0;
    engine::input::InputSystem* input_ = nullptr;
};

}  // namespace input::devices
