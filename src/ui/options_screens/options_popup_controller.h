#pragma once
// OptionsPopupController: the options popup. Its panels (game, video, audio,
// controls, key bindings) are lists of controls; one panel shows at a time,
// the first when it opens. Back returns to the panel's BackPanelName, or
// closes the popup on a top panel; closed in game, the pause menu returns.
// About opens the About page (a two-answer message) in the pop-down layer.
// The pause menu and the title say whether it is in game through the
// OptionsPopup seam. Unscaled time throughout: the popup stops game time.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "core/seams/ui_options_screens.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
class Template;
namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui::messages {
class ToastPopupControllerAnswer;
}

namespace ui::options_screens {

struct PanelButton {
    SPROUT_RECORD(PanelButton)
public:
    engine::Ref<engine::GameObject> ButtonObject;
    bool DisabledOnConsoles = false;
    bool GetEnabled() const;
    static void Describe(engine::TypeBuilder<PanelButton>& t);
};

struct Panel {
    SPROUT_RECORD(Panel)
public:
    std::string Name;  // its term, also its key
    std::vector<PanelButton> Buttons;
    std::string BackPanelName;  // "": Back closes the popup
    engine::Ref<engine::GameObject> LastUsedButton;
    static void Describe(engine::TypeBuilder<Panel>& t);
};

class OptionsPopupController : public core::popups::PopupBase, public core::seams::OptionsPopup {
    SPROUT_COMPONENT(OptionsPopupController)
public:
    static constexpr const char* kGamePanel = "popup_options_game";
    static constexpr const char* kVideoPanel = "popup_options_video";
    static constexpr const char* kAudioPanel = "popup_options_audio";
    static constexpr const char* kControlsPanel = "popup_options_controls";
    static constexpr const char* kKeybindPanel = "popup_options_keybind";

    // --- settings ---
    std::string backTextTerm, closeTextTerm;
    std::vector<Panel> panels;
    engine::Ref<engine::GameObject> heightOptionFolder;  // pop-down lists and the About page, above the panels
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease rootRefreshScaleEase = engine::tween::Ease::OutBack;
    engine::Vec3 rootRefreshStartScale{0, 0, 0};
    engine::tween::Ease rootRefreshFadeEase = engine::tween::Ease::OutQuad;
    audio::fmod::FMODAudio backAudio;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::GameObject> rootRectTransform;
    engine::Ref<engine::ui::CanvasGroup> rootCanvasGroup;
    engine::Ref<engine::GameObject> backButtonObject;
    engine::Ref<engine::ui::Text> backButtonText;
    engine::Ref<engine::GameObject> social;  // the sign-in area (optional)
    const engine::Template* aboutPopupPrefab = nullptr;
    std::string privacyPolicyUrl;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    int currentPanel = -1;
    bool inGame = false;
    engine::Ref<ui::messages::ToastPopupControllerAnswer> aboutPopupController;
    engine::Ref<engine::GameObject> aboutObject;  // selected before the About page opened

    void Setup(bool opened) override { inGame = opened; }

    void DisplayPanel(const std::string& name);
    void DisplayGame() { DisplayPanel(kGamePanel); }
    void DisplayVideo() { DisplayPanel(kVideoPanel); }
    void DisplayAudio() { DisplayPanel(kAudioPanel); }
    void DisplayControls() { DisplayPanel(kControlsPanel); }
    void DisplayKeybinds() { DisplayPanel(kKeybindPanel); }
    const Panel* CurrentPanel() const;

    void Back();
    void BackNoAudio();
    void Close();
    void Closed();
    bool HasBack() const;
    bool GetClosing() const { return closing_; }
    void About();
    bool AboutOpen() const;
    void ResetBindings();
    void RefreshText();
    void SelectAButton();
    void Open();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<OptionsPopupController>& t);

private:
    void SetControlsEnabled(bool enabled);
    void AboutDone();

    bool closing_ = false;
    bool wasListening_ = false;  // a key binding was being listened for last frame
    std::uint64_t aboutDoneFrame_ = 0;  // the About page's back is not the popup's too
};

}  // namespace ui::options_screens
