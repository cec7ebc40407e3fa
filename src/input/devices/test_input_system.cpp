/*
 * Listens to raw input events from Awake until OnDestroy and logs the held buttons of the pad that
 * sent one.
 */
#include "input/devices/test_input_system.h"

#include <string>

#include "engine/base/log.h"
#include "engine/input/input_system.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(TestInputSystem, engine::Component)

void TestInputSystem::Awake() {
    input_ = engine::input::InputSystem::Current();
    if (!input_) return;
    // The callback captures this, so it must not outlive the component; OnDestroy needs handle_ to
    // remove it.
    handle_ = input_->OnRawEvent.Add([this](const engine::input::RawEvent& e) {
        using engine::input::RawEventType;
        if (e.type != RawEventType::PadButtonDown && e.type != RawEventType::PadButtonUp &&
            e.type != RawEventType::PadAxisMotion)
            return;
        const engine::input::Gamepads& pads = input_->GetPads();
        // Scans the whole pad, not just the button that changed: with two held, releasing one logs
        // the other again.
        for (int b = 0; b < engine::input::kPadButtonCount; ++b) {
            const auto button = static_cast<engine::input::PadButton>(b);
            if (pads.GetButton(e.pad, button))
                engine::log::Info("Press " + pads.Name(e.pad) + " button:" + std::string(engine::input::PadButtonName(button)));
        }
        // Reached only on a pad event, so S alone logs nothing.
        if (input_->GetKeyDown(engine::input::Key::S)) engine::log::Info("Stop");
    });
}

void TestInputSystem::OnDestroy() {
    // The input system may have gone first; then its listeners went with it.
    if (input_ && engine::input::InputSystem::Current() == input_) input_->OnRawEvent.Remove(handle_);
    input_ = nullptr;
}

}  // namespace input::devices
