#pragma once
// OptionsKeybindController: one row of the key bindings panel. It shows the
// first key bound to one action of the game's action set; pressed, it
// listens for a new keyboard key (pads and mouse buttons are ignored, Escape
// cancels) that replaces that key, and the bindings are saved to the
// preferences ("device_bindings") as soon as one is taken.
#include <array>
#include <optional>
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/input/keys.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"

namespace engine::input {
class Action;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace ui::options_screens {

enum class KeybindType : int { Left, Right, Up, Down, Interact, Use, Swap, QuickSwapLeft, QuickSwapRight };

class OptionsKeybindController : public engine::ui::Button {
    SPROUT_COMPONENT(OptionsKeybindController)
public:
    KeybindType keybindType = KeybindType::Left;
    std::string pressKeyTerm;  // shown while listening
    float animTime = 0.5f;
    engine::tween::Ease animEase = engine::tween::Ease::OutBack;
    engine::Vec3 animScale{1, 1, 1};
    engine::Color selectedColor = engine::Color::White();
    engine::Color deselectedColor = engine::Color::White();
    engine::Color backingColor = engine::Color::White();
    engine::Color hiddenBackingColor = engine::Color::White();
    engine::tween::Ease colorEase = engine::tween::Ease::OutQuad;
    float bindingFreq = 8;
    audio::fmod::FMODAudio selectAudio, pressAudio;
    engine::Ref<engine::ui::Text> text;         // the action's label
    engine::Ref<engine::ui::Text> displayText;  // the binding
    engine::Ref<engine::ui::CanvasGroup> displayTextCanvasGroup;
    engine::Ref<engine::ui::Image> backingImage;

    // --- state ---
    bool listening = false;
    float listeningTime = 0;

    // The action this row binds (null without an action set).
    engine::input::Action* PlayerAction() const;
    static engine::input::Action* ActionFor(KeybindType type);

    void Awake() override;
    void Update() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Press() override;
    void RefreshDisplay();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<OptionsKeybindController>& t);

private:
    // What the display shows, so an idle frame rewrites nothing.
    enum class Shown { Nothing, Prompt, Binding };
    Shown shown_ = Shown::Nothing;
    std::optional<engine::input::Key> shownKey_;
};

}  // namespace ui::options_screens

template <>
struct engine::EnumNames<ui::options_screens::KeybindType> {
    static constexpr std::array names{"Left",     "Right", "Up",   "Down",          "Interact",
                                      "Use",      "Swap",  "QuickSwapLeft", "QuickSwapRight"};
};
