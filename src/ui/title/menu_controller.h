#pragma once
// MenuController: the title scene ("Menu"). It shows one panel at a time
// (title, main menu, new-game confirmation), the orb showing day or night
// under it, and runs the menu's actions: continue the saved game, start a
// new one (through the story page), the credits, options, achievements, the
// community toast and quit. While a popup stops time the panels hide and the
// orb sleeps.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/seams/ui_messages.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "ui/title/menu_panel.h"

namespace engine {
class Template;
}
namespace engine::ui {
class Text;
}

namespace ui::title {

class OrbController;

class MenuController : public engine::Component {
    SPROUT_COMPONENT(MenuController)
public:
    // --- settings ---
    MenuState defaultMenuState = MenuState::Menu;
    std::vector<MenuPanel> menuPanels;
    std::string discordLink, wishlistLink;
    std::string continueTerm, continueMaybeTerm;
    core::seams::Toast communityToast;
    float menuTime = 0.3f;
    engine::tween::Ease menuEase = engine::tween::Ease::OutQuad;
    audio::fmod::FMODAudio menuMusic;
    const engine::Template* optionsPopupPrefab = nullptr;
    const engine::Template* toastPopupPrefab = nullptr;
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::GameObject> continueButton, creditsButton, discordButton, wishlistButton;
    engine::Ref<engine::ui::CanvasGroup> panelCanvasGroup;
    engine::Ref<engine::ui::Text> continueText;

    // --- state ---
    MenuState currentMenuState = MenuState::Menu;
    bool readyToLocalize = false;

    void Start() override;
    void Update() override;

    void SwapState(MenuState state);
    void Title() { Act([this] { SwapState(MenuState::Title); }); }
    void Menu() { Act([this] { SwapState(MenuState::Menu); }); }
    void New(bool force);
    void Continue();
    void Credits();
    void Options();
    void AchievementsList();
    void Community();
    void Discord();
    void Wishlist();
    void Quit();
    void RefreshContinueLoc();

    // The save flag "saved"; read when the scene starts.
    bool HasSavedGame() const;
    MenuState GetMenuState() const { return currentMenuState; }

    // The one store wipe that a cloud sync may pass on to the cloud copy: a
    // sync must look at this flag rather than copy every empty store it sees.
    static bool& NewGameWipePending();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<MenuController>& t);

private:
    // Runs `action` unless a scene is loading or the panels take no input.
    template <class F>
    void Act(F action) {
        if (Blocked()) return;
        action();
    }
    bool Blocked() const;
    const MenuPanel* Panel(MenuState state) const;
    void ShowPrompts(const MenuPanel& panel);
    void Leave(const char* scene);
};

}  // namespace ui::title
