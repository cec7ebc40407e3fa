/*
 * Start reads the save, decides which buttons show and opens the default panel; the actions then
 * lead to another panel, a popup, a web page or, through Leave, another scene. SwapState is where
 * one panel replaces another, and it also hands over that panel's prompts and wakes or sleeps the
 * orb. Update watches scene loading and the time scale and keeps the shared group's interactable
 * flag in step with them. Blocked and SwapState read that flag, so a single lock holds back panel
 * changes and the actions that check it. The managers are looked up when needed and checked for
 * null.
 */
#include "ui/title/menu_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_scene.h"
#include "core/popups/popup_base.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/train_run.h"
#include "core/seams/ui_options_screens.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/state_hash.h"
#include "engine/services/achievements.h"
#include "engine/services/application.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"
#include "ui/messages/message_popup_opener.h"
#include "ui/title/orb_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(MenuController, engine::Component)
SPROUT_REGISTER_RECORD(MenuPanel)

namespace {
persistence::save::ReadWriteSaveManager* Store() { return persistence::save::ReadWriteSaveManager::Instance(); }
// A missing group counts as open, so a scene set up without one still has a working menu.
bool PanelsTakeInput(const engine::ui::CanvasGroup* group) { return !group || group->interactable; }
}  // namespace

// A function-local static gives every controller the same flag and keeps it for the whole run,
// past the life of any one scene. It is returned by reference so that New can set it and a reader
// can clear it.
bool& MenuController::NewGameWipePending() {
    static bool pending = false;
    return pending;
}

// currentMenuState and readyToLocalize are not registered: they are run-time state, set by
// SwapState and Start.
void MenuController::Describe(engine::TypeBuilder<MenuController>& t) {
    t.Field("defaultMenuState", &MenuController::defaultMenuState)
        .Field("menuPanels", &MenuController::menuPanels)
        .Field("discordLink", &MenuController::discordLink)
        .Field("wishlistLink", &MenuController::wishlistLink)
        .Field("continueTerm", &MenuController::continueTerm)
        .Field("continueMaybeTerm", &MenuController::continueMaybeTerm)
        .Field("communityToast", &MenuController::communityToast)
        .Field("menuTime", &MenuController::menuTime)
        .Field("menuEase", &MenuController::menuEase)
        .Field("menuMusic", &MenuController::menuMusic)
        .Field("optionsPopupPrefab", &MenuController::optionsPopupPrefab)
        .Field("toastPopupPrefab", &MenuController::toastPopupPrefab)
        .Field("orbController", &MenuController::orbController)
        .Field("continueButton", &MenuController::continueButton)
        .Field("creditsButton", &MenuController::creditsButton)
        .Field("discordButton", &MenuController::discordButton)
        .Field("wishlistButton", &MenuController::wishlistButton)
        .Field("panelCanvasGroup", &MenuController::panelCanvasGroup)
        .Field("continueText", &MenuController::continueText)
        .Method("Title", &MenuController::Title)
        .Method("Menu", &MenuController::Menu)
        .Method("New", &MenuController::New)
        .Method("Continue", &MenuController::Continue)
        .Method("Credits", &MenuController::Credits)
        .Method("Options", &MenuController::Options)
        .Method("AchievementsList", &MenuController::AchievementsList)
        .Method("Community", &MenuController::Community)
        .Method("Discord", &MenuController::Discord)
        .Method("Wishlist", &MenuController::Wishlist)
        .Method("Quit", &MenuController::Quit);
}

// Without a store the answer is false, so Start hides the continue button and New goes ahead
// without asking.
bool MenuController::HasSavedGame() const {
    auto* store = Store();
    return store && store->GetData("saved", false, false);
}

// The order matters: the store is read before the "saved" and "completed" flags are taken from it,
// and readyToLocalize is set before RefreshContinueLoc, which does nothing without it.
void MenuController::Start() {
    menuMusic.PlayMusic();
    SwapState(defaultMenuState);
    auto* store = Store();
    if (store) store->Read();
    if (auto* game = core::hub::GameManager::Instance()) {
        game->LoadSpeedrunTime();
        game->CancelSpeedrun();
    }
    if (auto* b = discordButton.Get()) b->SetActive(false);
    if (auto* b = wishlistButton.Get()) b->SetActive(false);
    if (auto* b = continueButton.Get()) b->SetActive(HasSavedGame());
    const bool watched = engine::Prefs::GetInt("watched_credits", 0) == 1;
    const bool completed = store && store->GetData("completed", false, false);
    // Either sign is enough: the preference set to 1, or the save marked completed.
    if (auto* b = creditsButton.Get()) b->SetActive(watched || completed);
    readyToLocalize = true;
    RefreshContinueLoc();
    if (auto* train = core::base::Seam<core::seams::TrainMode>::Get()) train->FetchDailyChallenge();
}

void MenuController::RefreshContinueLoc() {
    if (!readyToLocalize) return;
    auto* player = player::progress::PlayerManager::Instance();
    // The other wording is for a player who has beaten the game but not the final part. With
    // neither done, both done or no player manager, continueTerm is used.
    const bool maybe = player && player->WasGameBeat() && !player->WasFinalBeat();
    if (auto* text = continueText.Get())
        text->SetText(engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(maybe ? continueMaybeTerm : continueTerm)));
}

// The first match wins if two panels share a state, and null means no panel has it. The pointer
// leads into menuPanels, so it is good only while that vector is unchanged.
const MenuPanel* MenuController::Panel(MenuState state) const {
    for (const MenuPanel& panel : menuPanels)
        if (panel.menuState == state) return &panel;
    return nullptr;
}

void MenuController::ShowPrompts(const MenuPanel& panel) {
    auto* display = core::base::Seam<core::seams::PromptDisplay>::Get();
    if (!display) return;
    std::vector<const core::seams::Prompt*> prompts;
    prompts.reserve(panel.Prompts.size());
    // These are pointers into the panel's own list, not copies, so the panel must stay in place
    // while the display uses them.
    for (const core::seams::Prompt& p : panel.Prompts) prompts.push_back(&p);
    display->ShowPrompts(prompts);
}

// Ignored while the panel group takes no input, leaving currentMenuState as it was. Going from
// Menu to New, for example, the Menu group drops to alpha 0 and is switched off at once, while the
// New group is switched on and fades up over menuTime, 0.3 by default.
void MenuController::SwapState(MenuState state) {
    if (!PanelsTakeInput(panelCanvasGroup.Get())) return;
    for (MenuPanel& panel : menuPanels) {
        engine::ui::CanvasGroup* group = panel.canvasGroup.Get();
        if (!group || panel.menuState == state) continue;
        // A fade-in may still be running on this group; left alive, it would raise alpha again
        // after the line below clears it.
        engine::tween::Kill(group);
        group->alpha = 0;
        group->interactable = false;
        group->gameObject()->SetActive(false);
    }
    currentMenuState = state;
    const MenuPanel* panel = Panel(state);
    // A state with no panel still hides the others and is recorded, but the prompts and the orb
    // stay as they were.
    if (!panel) return;
    if (engine::ui::CanvasGroup* group = panel->canvasGroup.Get()) {
        group->gameObject()->SetActive(true);
        engine::tween::Kill(group);
        engine::tween::Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, menuTime).SetEase(menuEase);
        // Input is accepted from the start of the fade, not from its end.
        group->interactable = true;
    }
    ShowPrompts(*panel);
    // WakeUp and Sleep return early when the orb is already in that state, so moving between two
    // day panels does not restart its blend or ambience.
    if (OrbController* orb = orbController.Get()) {
        if (panel->Day)
            orb->WakeUp(false, true);
        else
            orb->Sleep(false, true);
    }
}

// Sets the group's interactable flag on every frame that time runs, so a change made elsewhere
// lasts only until the next such frame. Loading is tested first, so the lock holds even though
// time may be running.
void MenuController::Update() {
    engine::ui::CanvasGroup* group = panelCanvasGroup.Get();
    if (!group) return;
    if (core::seams::IsSceneLoading()) {
        group->interactable = false;
        return;
    }
    if (engine::Time::timeScale() != 0) {
        group->interactable = true;
        // Alpha doubles as the record of whether the panels are hidden, so the work below runs
        // once on return and not on each frame.
        if (group->alpha != 1) {
            group->alpha = 1;
            if (const MenuPanel* menu = Panel(MenuState::Menu)) ShowPrompts(*menu);
            const MenuPanel* current = Panel(currentMenuState);
            if (OrbController* orb = orbController.Get()) {
                if (current && current->Day)
                    orb->WakeUp(false, true);
                else
                    orb->Sleep(false, true);
            }
        }
    } else if (group->alpha != 0) {
        // Time has stopped. Clearing interactable is what makes Blocked and SwapState refuse until
        // time runs again.
        group->alpha = 0;
        group->interactable = false;
        if (OrbController* orb = orbController.Get()) orb->Sleep(false, true);
    }
}

bool MenuController::Blocked() const {
    return core::seams::IsSceneLoading() || !PanelsTakeInput(panelCanvasGroup.Get());
}

// Sound is stopped only once ChangeScene accepts; if it refuses, the player stays here with the
// music still playing.
void MenuController::Leave(const char* scene) {
    if (!core::maps::ChangeScene(scene, gameObject()->scene())) return;
    if (auto* fmod = audio::fmod::FMODManager::Instance()) {
        fmod->StopMusic(true);
        fmod->StopAmbience(true);
    }
}

// With a save present, an unforced call only opens the confirmation panel; passing force skips
// that question. With no save the new game starts straight away.
void MenuController::New(bool force) {
    if (!force && HasSavedGame()) {
        SwapState(MenuState::New);
        return;
    }
    if (Blocked()) return;
    if (auto* player = player::progress::PlayerManager::Instance()) player->ResetPlayer(true);
    if (auto* store = Store()) {
        store->Wipe();
        // Set only where a store was really wiped, since the flag marks that one empty store as
        // intended.
        NewGameWipePending() = true;
    }
    if (auto* player = player::progress::PlayerManager::Instance()) player->ResetMapStuff();
    if (auto* game = core::hub::GameManager::Instance()) game->LoadSpeedrunTime();
    Leave("Plot");
}

// The save is read again between the two player resets, so ResetMapStuff runs with the store's
// data freshly loaded.
void MenuController::Continue() {
    if (Blocked()) return;
    if (auto* player = player::progress::PlayerManager::Instance()) player->ResetPlayer(true);
    if (auto* store = Store()) store->Read();
    if (auto* player = player::progress::PlayerManager::Instance()) player->ResetMapStuff();
    if (auto* game = core::hub::GameManager::Instance()) {
        game->LoadSpeedrunTime();
        game->CancelSpeedrun();
    }
    Leave("Main");
}

void MenuController::Credits() {
    if (Blocked()) return;
    Leave("Credits");
}

void MenuController::Options() {
    auto* game = core::hub::GameManager::Instance();
    if (!game || game->GetCurrentPopup()) return;
    if (!optionsPopupPrefab) {
        engine::log::Info("Options: no options popup is set");
        return;
    }
    if (!game->CreatePopup(optionsPopupPrefab, nullptr, nullptr, false)) return;
    // The new popup is fetched back from the game manager, and Setup is called only if its object
    // carries an OptionsPopup.
    if (auto* popup = game->GetCurrentPopup())
        if (auto* options = core::base::FindOn<core::seams::OptionsPopup>(popup->gameObject())) options->Setup(false);
}

void MenuController::AchievementsList() {
    if (auto* services = engine::services::Services::Current()) services->Achievements().ShowAchievementsUI();
}

void MenuController::Community() {
    if (Blocked()) return;
    auto* game = core::hub::GameManager::Instance();
    // Blocked does not see a popup that leaves time running, so an open popup is checked for
    // separately.
    if (!game || game->GetCurrentPopup()) return;
    ui::messages::MessagePopupOpener::OpenToastPopup(toastPopupPrefab, communityToast);
}

void MenuController::Discord() {
    if (Blocked() || discordLink.empty()) return;
    if (auto* services = engine::services::Services::Current()) services->Application().OpenUrl(discordLink);
}

void MenuController::Wishlist() {
    if (Blocked() || wishlistLink.empty()) return;
    if (auto* services = engine::services::Services::Current()) services->Application().OpenUrl(wishlistLink);
}

void MenuController::Quit() {
    if (Blocked()) return;
    if (auto* services = engine::services::Services::Current()) services->Application().RequestQuit();
}

// Covers the menu's logical state only; the alpha of a fade in progress does not affect the hash.
void MenuController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(static_cast<int>(currentMenuState));
    hasher.AddBool(readyToLocalize);
}

}  // namespace ui::title
