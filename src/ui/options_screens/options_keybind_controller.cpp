/*
 * Drives one binding row around the listening flag. Press makes the row's action listen for a key
 * and raises the flag; Update watches the action and, once it has stopped listening, lowers the
 * flag, saves the bindings and redraws. RefreshDisplay remembers what it last wrote, so text is
 * set again just when the prompt, the key or the language changes. OnDisable abandons a listen in
 * progress.
 */
#include "ui/options_screens/options_keybind_controller.h"

#include <cmath>

#include "engine/i18n/localization.h"
#include "engine/input/action_set.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "ui/options_screens/options_look.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(OptionsKeybindController, engine::ui::Button)

using input::devices::DeviceManager;

void OptionsKeybindController::Describe(engine::TypeBuilder<OptionsKeybindController>& t) {
    using C = OptionsKeybindController;
    t.Field("keybindType", &C::keybindType)
        .Field("pressKeyTerm", &C::pressKeyTerm)
        .Field("animTime", &C::animTime)
        .Field("animEase", &C::animEase)
        .Field("animScale", &C::animScale)
        .Field("selectedColor", &C::selectedColor)
        .Field("deselectedColor", &C::deselectedColor)
        .Field("backingColor", &C::backingColor)
        .Field("hiddenBackingColor", &C::hiddenBackingColor)
        .Field("colorEase", &C::colorEase)
        .Field("bindingFreq", &C::bindingFreq)
        .Field("selectAudio", &C::selectAudio)
        .Field("pressAudio", &C::pressAudio)
        .Field("text", &C::text)
        .Field("displayText", &C::displayText)
        .Field("displayTextCanvasGroup", &C::displayTextCanvasGroup)
        .Field("backingImage", &C::backingImage)
        .Method("Press", &C::Press);
}

// The pointer leads into the action set held by the device manager, so callers look it up at each
// use and do not store it. The result is null without an action set or for a number outside the
// enum.
engine::input::Action* OptionsKeybindController::ActionFor(KeybindType type) {
    input::devices::GorbelActions* a = DeviceManager::GetGorbelActions();
    if (!a) return nullptr;
    switch (type) {
        case KeybindType::Left: return &a->MoveLeft;
        case KeybindType::Right: return &a->MoveRight;
        case KeybindType::Up: return &a->MoveUp;
        case KeybindType::Down: return &a->MoveDown;
        case KeybindType::Interact: return &a->Interact;
        case KeybindType::Use: return &a->Use;
        case KeybindType::Swap: return &a->Swap;
        case KeybindType::QuickSwapLeft: return &a->QuickSwapLeft;
        case KeybindType::QuickSwapRight: return &a->QuickSwapRight;
    }
    return nullptr;
}

engine::input::Action* OptionsKeybindController::PlayerAction() const { return ActionFor(keybindType); }

void OptionsKeybindController::Awake() {
    Button::Awake();
    selectOnPointerEnter = true;
    if (auto* label = text.Get()) label->SetColor(deselectedColor);
    if (auto* backing = backingImage.Get()) backing->SetColor(hiddenBackingColor);
    // Forgetting what was shown makes the next RefreshDisplay build its text again in the new
    // language. The callback captures this, so OnDestroy must remove it, using the same pointer as
    // owner.
    engine::i18n::Localization::Main().JoinLanguageChanged([this](const std::string&) { shown_ = Shown::Nothing; }, this);
}

void OptionsKeybindController::RefreshDisplay() {
    engine::ui::Text* display = displayText.Get();
    engine::ui::CanvasGroup* group = displayTextCanvasGroup.Get();
    if (listening) {
        listeningTime += engine::Time::unscaledDeltaTime();
        // The prompt is translated once per listen; the blink below still runs on each frame.
        if (shown_ != Shown::Prompt) {
            shown_ = Shown::Prompt;
            if (display) display->SetText(engine::i18n::ToLower(engine::i18n::Localization::Main().Translate(pressKeyTerm)));
        }
        // Maps the cosine from -1..1 to an alpha of 0..1. With the default bindingFreq of 8 the
        // text is gone at about 0.39 seconds, where 8 * 0.39 is close to pi, and back in full at
        // about 0.79.
        if (group) group->alpha = std::cos(listeningTime * bindingFreq) * 0.5f + 0.5f;
        return;
    }
    listeningTime = 0;
    // The blink can stop at any alpha, so the binding is made fully visible again.
    if (group) group->alpha = 1;
    const engine::input::Action* action = PlayerAction();
    const std::optional<engine::input::Key> key = action ? action->FirstKey() : std::nullopt;
    // Comparing the key as well lets an idle row pick up a change made elsewhere, such as a reset
    // of all bindings. Two empty keys compare equal, so an unbound row is not rewritten on each
    // frame either.
    if (shown_ == Shown::Binding && key == shownKey_) return;
    shown_ = Shown::Binding;
    shownKey_ = key;
    if (display) display->SetText(action ? engine::i18n::ToLower(DeviceManager::GetBindingAsString(*action)) : std::string());
}

void OptionsKeybindController::Update() {
    RefreshDisplay();
    if (!listening) return;
    const engine::input::Action* action = PlayerAction();
    // A missing action falls through too, so the row does not stay in listening if the action set
    // goes away.
    if (action && action->IsListeningForBinding()) return;
    // A key was taken, or the listening was cancelled.
    listening = false;
    // The two cases are not told apart, so a cancel also saves the bindings as they stand.
    if (auto* devices = DeviceManager::Instance()) devices->SaveBindings();
    // With the flag now down, this second call replaces the prompt with the binding in the same
    // frame.
    RefreshDisplay();
}

void OptionsKeybindController::Press() {
    // A press during listening is ignored, so it cannot restart the listen or the blink.
    if (!gameObject()->activeInHierarchy() || !IsInteractable() || listening) return;
    engine::input::Action* action = PlayerAction();
    if (!action) return;
    pressAudio.Play();
    Button::Press();
    // Keys only; Escape gives up without a change.
    action->ListenForBinding();
    // Raised after the action has begun to listen, because Update takes a raised flag with an idle
    // action as the end of the listen.
    listening = true;
    listeningTime = 0;
}

void OptionsKeybindController::OnSelect() {
    Button::OnSelect();
    selectAudio.Play();
    if (auto* label = text.Get()) {
        PopScale(label->gameObject(), animScale, animTime, animEase);
        FadeColor(label, selectedColor, animTime, colorEase);
    }
    FadeColor(backingImage.Get(), backingColor, animTime, colorEase);
}

void OptionsKeybindController::OnDeselect() {
    Button::OnDeselect();
    FadeColor(text.Get(), deselectedColor, animTime, colorEase);
    FadeColor(backingImage.Get(), hiddenBackingColor, animTime, colorEase);
}

void OptionsKeybindController::OnDisable() {
    Button::OnDisable();
    // A duration of 0 applies the resting colours without a fade, as the row is going out of
    // sight.
    FadeColor(text.Get(), deselectedColor, 0, colorEase);
    FadeColor(backingImage.Get(), hiddenBackingColor, 0, colorEase);
    // A row hidden while it listens gives up.
    if (listening) {
        // Left listening, the action could still take a key while the row shows no prompt. It is
        // asked first because it may have finished since the last Update.
        if (engine::input::Action* action = PlayerAction(); action && action->IsListeningForBinding())
            action->StopListeningForBinding();
        listening = false;
    }
}

void OptionsKeybindController::OnDestroy() {
    Button::OnDestroy();
    engine::i18n::Localization::Main().LeaveLanguageChangedOwner(this);
}

// Just the listening flag enters the hash; the blink time and the remembered display text are left
// out.
void OptionsKeybindController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(listening); }

}  // namespace ui::options_screens
