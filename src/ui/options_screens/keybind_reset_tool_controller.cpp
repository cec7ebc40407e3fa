/*
 * Runs a countdown from the state of one key, polled in Update. While the key is up the timer is
 * refilled and done is cleared; while it is down the timer falls, and at zero the device manager
 * is told to reset the bindings. The hidden flag records which way the canvas group was last
 * faded, so a fade starts once per press or release and not on each frame.
 */
#include "ui/options_screens/keybind_reset_tool_controller.h"

#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(KeybindResetToolController, engine::Component)

void KeybindResetToolController::Describe(engine::TypeBuilder<KeybindResetToolController>& t) {
    using C = KeybindResetToolController;
    t.Field("resetTime", &C::resetTime)
        .Field("spinnerSpeed", &C::spinnerSpeed)
        .Field("animTime", &C::animTime)
        .Field("openEase", &C::openEase)
        .Field("closeEase", &C::closeEase)
        .Field("keyboardShakeAmount", &C::keyboardShakeAmount)
        .Field("spinnerRectTransform", &C::spinnerRectTransform)
        .Field("iconImage", &C::iconImage)
        .Field("warningSprite", &C::warningSprite)
        .Field("doneSprite", &C::doneSprite)
        .Field("keyboardRectTransform", &C::keyboardRectTransform)
        .Field("canvasGroup", &C::canvasGroup);
}

// With no current input system the key counts as released, so Update refills the timer.
bool KeybindResetToolController::ResetKeyHeld() {
    const engine::input::InputSystem* input = engine::input::InputSystem::Current();
    return input && input->GetKeyboard().GetKey(engine::input::Key::F12);
}

void KeybindResetToolController::Awake() {
    resetTimer = resetTime;
    hidden = true;
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

void KeybindResetToolController::Update() {
    if (!ResetKeyHeld()) {
        resetTimer = resetTime;
        done = false;
        if (!hidden) {
            hidden = true;
            if (auto* group = canvasGroup.Get()) ui::messages::FadeGroup(*group, 0, animTime, closeEase);
        }
        return;
    }
    resetTimer -= engine::Time::unscaledDeltaTime();
    engine::GameObject* spinner = spinnerRectTransform.Get();
    engine::GameObject* keyboard = keyboardRectTransform.Get();
    // Both pictures go back to rest first; once the time is up, nothing below turns the spinner on
    // or tilts the keyboard again.
    if (spinner) spinner->SetActive(false);
    if (keyboard) keyboard->transform().SetLocalEulerAngles({0, 0, 0});
    if (resetTimer > 0) {
        // The name check avoids setting the same sprite on each frame, yet still brings the
        // warning back after an earlier hold left the done icon.
        if (auto* icon = iconImage.Get(); icon && warningSprite && icon->sprite != warningSprite->name)
            icon->SetSprite(warningSprite->name);
        if (spinner) {
            spinner->SetActive(true);
            spinner->transform().SetLocalEulerAngles(
                {0, 0, static_cast<float>(engine::Time::unscaledTime()) * spinnerSpeed});
        }
        if (keyboard) {
            // The tilt limit grows from 0 to the full amount as time runs out: with the defaults
            // 15 and 5, at 2 seconds left it is 15 * (1 - 2 / 5) = 9, so the angle is drawn
            // between -9 and 9 degrees. A resetTime of 0 does not reach this division, as the
            // timer is then not above 0.
            const float amount = keyboardShakeAmount * (1 - resetTimer / resetTime);
            keyboard->transform().SetLocalEulerAngles({0, 0, engine::Random::Shared().RangeFloat(-amount, amount)});
        }
    } else if (!done) {
        // Set even if there is no device manager, so an expired hold is handled once; releasing
        // the key clears it.
        done = true;
        if (auto* icon = iconImage.Get(); icon && doneSprite) icon->SetSprite(doneSprite->name);
        if (auto* devices = input::devices::DeviceManager::Instance()) devices->ResetBindings();
    }
    if (hidden) {
        hidden = false;
        if (auto* group = canvasGroup.Get()) {
            // Starts the fade-in from nothing, even when the key is pressed again halfway through
            // a fade-out.
            group->alpha = 0;
            ui::messages::FadeGroup(*group, 1, animTime, openEase);
        }
    }
}

void KeybindResetToolController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(hidden);
    hasher.AddBool(done);
}

}  // namespace ui::options_screens
