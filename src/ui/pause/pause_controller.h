#pragma once
// PauseController: the pause menu over the game. It opens whenever the game
// manager reports the game paused (always on its last tab) and closes once it
// is not; the pause itself is the game manager's. A row of tab headers, one
// panel per tab (PauseMenuBase), a footer, the completion percentage and two
// arrows bobbing inward. The stick or arrow keys move one tab per push (no
// repeat, no wrap-around). Start or Cancel (per tab's Button) toggles the
// pause, interact resumes, neither while the player is dead. Everything runs
// on unscaled time: game time stands still while it is open.
#include <array>
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "input/swipe/swipe_menu_cursor.h"

namespace engine {
class GameObject;
class Template;
namespace ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui::pause {

class PauseHeaderController;
class PauseMenuBase;
class UIOffsetController;

class PauseController : public engine::Component {
    SPROUT_COMPONENT(PauseController)
public:
    // The scene quitting goes back to.
    static constexpr const char* kMenuScene = "Menu";
    // Stick push past this switches tabs.
    static constexpr float kSwitchThreshold = 0.75f;

    enum class PauseButton : int { None = 0, Start = 1, Cancel = 2 };

    // One tab.
    struct Menu {
        SPROUT_RECORD(Menu)
    public:
        std::string Name;  // the label is the term "interface_pause_tab_" + Name + "_name"
        engine::Ref<PauseMenuBase> PauseMenu;
        PauseButton Button = PauseButton::None;
        // --- run time ---
        engine::Ref<PauseHeaderController> header;
        engine::Ref<engine::ui::CanvasGroup> canvasGroup;

        std::string GetTerm() const { return "interface_pause_tab_" + Name + "_name"; }
        std::string GetName() const;
        static void Describe(engine::TypeBuilder<Menu>& t);
    };

    // --- settings ---
    std::vector<Menu> menus;
    float animTime = 1;
    float panelFadeTime = 1;
    engine::tween::Ease fadeEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease headerEase = engine::tween::Ease::OutBack;
    float arrowAmp = 8;
    float arrowFreq = 4;
    audio::fmod::FMODAudio pauseAudio, unpauseAudio, scrollAudio;
    engine::Ref<engine::GameObject> headerContent;
    engine::Ref<input::swipe::SwipeMenuCursor> swipeMenuCursor;  // touch and cursor navigation over the headers
    std::vector<engine::Ref<UIOffsetController>> offsetControllers;
    engine::Ref<engine::ui::RectTransform> headerRectTransform;
    engine::Ref<engine::ui::RectTransform> footerRectTransform;
    engine::Ref<engine::ui::RectTransform> leftArrowRectTransform;
    engine::Ref<engine::ui::RectTransform> rightArrowRectTransform;
    engine::Ref<engine::ui::Text> completionText;  // the completion percentage
    engine::Ref<engine::ui::Button> backgroundButton;
    engine::Ref<engine::GameObject> allContent;
    const engine::Template* headerPrefab = nullptr;
    const engine::Template* optionsPopupPrefab = nullptr;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    bool opened = false;
    int index = 0;
    bool ticked = false;
    int targetIndex = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shows the tab (clamped); false when it is the active one and not forced.
    bool Swap(int tab, bool forceRefresh);
    void ClickOnMenu(int tab);
    void Open();
    void Close(bool instant);
    void ClickBackground();
    void Resume();
    void Options();
    void Quit();

    PauseMenuBase* GetActiveMenu() const;
    void RefreshCompletion();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<PauseController>& t);

private:
    void TogglePauseFromInput();
    engine::ListenerToken backgroundToken_ = 0;
    bool hidingStick_ = false;
    bool built_ = false;
    std::array<char, 8> percent_{};
};

}  // namespace ui::pause

template <>
struct engine::EnumNames<ui::pause::PauseController::PauseButton> {
    static constexpr std::array names{"None", "Start", "Cancel"};
};
