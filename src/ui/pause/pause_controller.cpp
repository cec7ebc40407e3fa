/*
 * Shows and hides the pause menu to match the game manager's pause state, which Update polls.
 * Start builds a header per tab and leaves the menu closed; Update then opens or closes it,
 * refreshes the active panel and turns stick pushes into tab changes. The active tab changes only
 * in Swap, whether the call comes from the stick, a header click or Open. Resume, Options and the
 * toggle keys change the game's pause and leave the closing to a later Update.
 */
#include "ui/pause/pause_controller.h"

#include <cmath>
#include <cstdio>

#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"
#include "core/seams/player_progress.h"
#include "core/seams/ui_options_screens.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "player/progress/player_manager.h"
#include "ui/pause/menu_input.h"
#include "ui/pause/pause_header_controller.h"
#include "ui/pause/pause_menu_base.h"
#include "ui/pause/ui_offset_controller.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseController, engine::Component)
SPROUT_REGISTER_RECORD(PauseController::Menu)

using engine::tween::Tween;
using engine::tween::Unscaled;
using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {
void SetStick(bool show) {
    if (auto* dm = input::devices::DeviceManager::Instance()) dm->SetViewTouchStick(show);
}

// Tweens through a getter and a setter because the anchored position is reached by methods. Both
// lambdas hold a raw pointer, so the rect has to live as long as the tween.
Tween SlideToRest(engine::ui::RectTransform& rect, float duration) {
    engine::ui::RectTransform* r = &rect;
    return Tween::To(
        r, [r] { return r->AnchoredPosition(); }, [r](engine::Vec2 v) { r->SetAnchoredPosition(v); },
        engine::Vec2{0, 0}, duration);
}
}  // namespace

std::string PauseController::Menu::GetName() const {
    return engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(GetTerm()));
}

void PauseController::Menu::Describe(engine::TypeBuilder<Menu>& t) {
    t.Field("Name", &Menu::Name).Field("PauseMenu", &Menu::PauseMenu).Field("Button", &Menu::Button);
}

void PauseController::Describe(engine::TypeBuilder<PauseController>& t) {
    using C = PauseController;
    t.Field("menus", &C::menus)
        .Field("animTime", &C::animTime)
        .Field("panelFadeTime", &C::panelFadeTime)
        .Field("fadeEase", &C::fadeEase)
        .Field("headerEase", &C::headerEase)
        .Field("arrowAmp", &C::arrowAmp)
        .Field("arrowFreq", &C::arrowFreq)
        .Field("pauseAudio", &C::pauseAudio)
        .Field("unpauseAudio", &C::unpauseAudio)
        .Field("scrollAudio", &C::scrollAudio)
        .Field("headerContent", &C::headerContent)
        .Field("offsetControllers", &C::offsetControllers)
        .Field("headerRectTransform", &C::headerRectTransform)
        .Field("footerRectTransform", &C::footerRectTransform)
        .Field("leftArrowRectTransform", &C::leftArrowRectTransform)
        .Field("rightArrowRectTransform", &C::rightArrowRectTransform)
        .Field("completionText", &C::completionText)
        .Field("backgroundButton", &C::backgroundButton)
        .Field("allContent", &C::allContent)
        .Field("headerPrefab", &C::headerPrefab)
        .Field("swipeMenuCursor", &C::swipeMenuCursor)
        .Field("optionsPopupPrefab", &C::optionsPopupPrefab)
        .Field("canvasGroup", &C::canvasGroup)
        .Method("Resume", &C::Resume)
        .Method("ClickBackground", &C::ClickBackground)
        .Method("Options", &C::Options)
        .Method("Quit", &C::Quit);
}

// The loop position is given to each header as its index, and the header sends it back on a click,
// so headers and menus must keep the same order afterwards.
void PauseController::Start() {
    for (size_t i = 0; i < menus.size(); ++i) {
        Menu& menu = menus[i];
        if (headerPrefab) {
            engine::GameObject* made = engine::Instantiate(headerPrefab, headerContent.Get());
            auto* header = made ? made->GetComponent<PauseHeaderController>() : nullptr;
            if (header) {
                header->Setup(menu.GetTerm(), static_cast<int>(i));
                header->ButtonClickEvent.Add([this](int tab) { ClickOnMenu(tab); }, this);
                menu.header = header;
                if (auto* cursor = swipeMenuCursor.Get()) cursor->AddMenu(made);
            } else {
                DebugPlus::Log("pause: the header template has no PauseHeaderController", LogTypeGame::Gameplay);
                // An instance without the header component could never be clicked or dimmed, so it
                // is removed and the tab goes on without a header.
                if (made) engine::GameObject::Destroy(made);
            }
        }
        if (auto* panel = menu.PauseMenu.Get()) menu.canvasGroup = panel->gameObject()->GetComponent<engine::ui::CanvasGroup>();
        else DebugPlus::Log("pause: the tab \"" + menu.Name + "\" has no panel", LogTypeGame::Gameplay);
    }
    built_ = true;
    // The instant form hides the content without playing the unpause sound or touching the stick,
    // which this menu has not hidden yet.
    Close(true);
}

PauseMenuBase* PauseController::GetActiveMenu() const {
    if (index < 0 || index >= static_cast<int>(menus.size())) return nullptr;
    return menus[static_cast<size_t>(index)].PauseMenu.Get();
}

void PauseController::Update() {
    // The absolute value keeps the bob between 0 and arrowAmp, so the arrows move only inward,
    // left by +bob and right by -bob. With the defaults 8 and 4 it peaks at 8 and repeats about
    // every 0.79 seconds (pi / 4).
    const float bob = std::fabs(arrowAmp * std::sin(static_cast<float>(engine::Time::unscaledTime()) * arrowFreq));
    if (auto* left = leftArrowRectTransform.Get()) left->SetAnchoredPosition({bob, 0});
    if (auto* right = rightArrowRectTransform.Get()) right->SetAnchoredPosition({-bob, 0});

    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game) return;
    if (opened) {
        // The pause may have been ended elsewhere, by Resume or Options for example, so the state
        // is compared here instead of each caller closing the menu.
        if (!game->GetPaused()) {
            Close(false);
        } else {
            if (PauseMenuBase* menu = GetActiveMenu()) menu->Refresh();
            const float x = MenuMove().x;
            // The stick has to come back to the threshold or below before it counts again. A push
            // to 0.8 moves one tab, staying at 0.8 does nothing, and 0.7 arms the next move.
            if (std::fabs(x) <= kSwitchThreshold) {
                ticked = false;
            } else if (!ticked) {
                ticked = true;
                // Swap returns false at either end of the row, so pushing on past the last tab
                // makes no sound.
                if (Swap(x < 0 ? index - 1 : index + 1, false)) scrollAudio.Play();
            }
        }
    } else if (game->GetPaused() && !menus.empty()) {
        // With three tabs this is 2. The check for an empty list above keeps it from becoming -1.
        targetIndex = static_cast<int>(menus.size()) - 1;
        Open();
    }
    // Runs after the open and close check, so a toggle made here is picked up by that check in the
    // next Update.
    TogglePauseFromInput();
}

// Expects the caller to have made sure that the game manager exists, as Update does; the pointer
// is not checked again here.
void PauseController::TogglePauseFromInput() {
    if (core::seams::IsPlayerDead()) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    const bool start = MenuStart(), cancel = MenuCancel();
    for (const Menu& menu : menus) {
        if ((menu.Button == PauseButton::Start && start) || (menu.Button == PauseButton::Cancel && cancel)) {
            game->TogglePause();
            // One toggle a frame is the limit: if two tabs named the same button, a second toggle
            // would undo the first.
            break;
        }
    }
    // The pause is read again after the loop, so an interact press in the same frame as an
    // unpausing Start does not pause the game anew.
    if (game->GetPaused() && MenuInteract()) game->TogglePause();
}

// Every tab is first put in its inactive state and then the chosen one is raised, so the result
// does not depend on which tab was active before. The clamp comes before the comparison: at index
// 0 a request for -1 becomes 0 and returns false unless forced.
bool PauseController::Swap(int tab, bool forceRefresh) {
    if (menus.empty()) return false;
    const int last = static_cast<int>(menus.size()) - 1;
    tab = tab < 0 ? 0 : (tab > last ? last : tab);
    if (tab == index && !forceRefresh) return false;
    index = targetIndex = tab;
    for (Menu& menu : menus) {
        if (auto* group = menu.canvasGroup.Get()) {
            // The old fade has to end before alpha is set, or it would go on writing over the 0.
            engine::tween::Kill(group, true);
            group->alpha = 0;
            group->interactable = false;
        }
        if (auto* header = menu.header.Get()) header->Disable();
    }
    Menu& chosen = menus[static_cast<size_t>(tab)];
    if (auto* group = chosen.canvasGroup.Get()) {
        group->interactable = true;
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, panelFadeTime).SetEase(fadeEase).SetUpdate(Unscaled);
    }
    if (auto* header = chosen.header.Get()) {
        header->Enable();
        if (auto* cursor = swipeMenuCursor.Get()) cursor->SetTargetElementExternal(header->gameObject(), false);
    }
    // This also runs on a forced swap to the same tab, so opening the menu sets up the panel again
    // with current data.
    if (PauseMenuBase* panel = chosen.PauseMenu.Get()) {
        panel->DisplayPrompts();
        panel->Setup();
    }
    return true;
}

void PauseController::ClickOnMenu(int tab) {
    if (Swap(tab, false)) scrollAudio.Play();
}

void PauseController::Open() {
    if (opened) return;
    if (auto* content = allContent.Get()) content->SetActive(true);
    // Remembers that this menu hid the stick, so that Close or OnDestroy gives it back once and
    // only if it was taken.
    if (!hidingStick_) {
        hidingStick_ = true;
        SetStick(false);
    }
    // A nonzero token means the listener is already attached; the check keeps a click from being
    // handled twice.
    if (auto* background = backgroundButton.Get(); background && !backgroundToken_)
        backgroundToken_ = background->onClick.AddListener([this] { ClickBackground(); }, this);
    for (auto& offset : offsetControllers)
        if (auto* o = offset.Get()) o->ResetPosition();

    opened = true;
    pauseAudio.Play();

    // Forced because index may already equal targetIndex, as it does when the menu was last left
    // on its last tab; an unforced call would then skip the panel's setup.
    Swap(targetIndex, true);
    // Opening puts the cursor on the tab at once; a change of tab slides it there.
    if (auto* cursor = swipeMenuCursor.Get(); cursor && index >= 0 && index < static_cast<int>(menus.size()))
        if (auto* header = menus[static_cast<size_t>(index)].header.Get())
            cursor->SetTargetElementExternal(header->gameObject(), true);
    ticked = true;  // a stick held while opening does not switch tabs

    if (auto* group = canvasGroup.Get()) {
        engine::tween::Kill(group);
        group->interactable = true;
        group->alpha = 0;
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, animTime).SetEase(fadeEase).SetUpdate(Unscaled);
    }
    if (auto* header = headerRectTransform.Get()) {
        engine::tween::Kill(header);
        // The header starts one own height above its resting place and the footer one height
        // below. A header 120 high goes from y 120 to 0, a footer 80 high from -80 to 0.
        header->SetAnchoredPosition({0, header->Size().y});
        SlideToRest(*header, animTime).SetEase(headerEase).SetUpdate(Unscaled);
    }
    if (auto* footer = footerRectTransform.Get()) {
        engine::tween::Kill(footer);
        footer->SetAnchoredPosition({0, -footer->Size().y});
        SlideToRest(*footer, animTime).SetEase(headerEase).SetUpdate(Unscaled);
    }
    RefreshCompletion();
}

void PauseController::RefreshCompletion() {
    auto* text = completionText.Get();
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    if (!text || !progress) return;
    int percent = progress->GetPercentage();
    // The clamp also bounds the text: "100%" and its terminator take 5 of the buffer's 8
    // characters.
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    std::snprintf(percent_.data(), percent_.size(), "%d%%", percent);
    text->SetText(percent_.data());
}

// Hides everything at once, with no closing animation. `instant` leaves out only the sound and the
// return of the stick.
void PauseController::Close(bool instant) {
    if (auto* content = allContent.Get()) content->SetActive(false);
    opened = false;
    if (!instant && hidingStick_) {
        hidingStick_ = false;
        SetStick(true);
    }
    if (auto* background = backgroundButton.Get(); background && backgroundToken_)
        background->onClick.RemoveListener(backgroundToken_);
    backgroundToken_ = 0;
    if (!instant) unpauseAudio.Play();
    if (auto* group = canvasGroup.Get()) {
        // Stops an opening fade that is still running, which would otherwise raise alpha again
        // after the reset below.
        engine::tween::Kill(group);
        group->interactable = false;
        group->alpha = 0;
    }
}

void PauseController::OnDestroy() {
    // Covers destruction while the menu is open, for example on a scene change, when Close never
    // ran and the stick would stay hidden.
    if (hidingStick_) SetStick(true);
    hidingStick_ = false;
}

void PauseController::ClickBackground() { Resume(); }

void PauseController::Resume() {
    if (auto* game = core::hub::GameManager::Instance()) game->Unpause();
}

// Unpauses before creating the popup, so the pause menu's own Update closes it. The game stays
// unpaused by this method even when no popup prefab is set or the popup cannot be created.
void PauseController::Options() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game) return;
    game->Unpause();
    if (!optionsPopupPrefab) {
        DebugPlus::Log("pause: no options popup is set", LogTypeGame::Gameplay);
        return;
    }
    if (!game->CreatePopup(optionsPopupPrefab, nullptr, nullptr, false)) return;
    // In game: closing the options brings the pause menu back.
    if (auto* popup = game->GetCurrentPopup())
        if (auto* options = core::base::FindOn<core::seams::OptionsPopup>(popup->gameObject())) options->Setup(true);
}

void PauseController::Quit() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game) return;
    // The check comes first because leaving needs a scene to go to; without one the method saves
    // and returns.
    if (!engine::SceneManager::SceneExists(kMenuScene)) {
        // No title menu in this build: keep the progress and stay in the game.
        game->Save(false);
        DebugPlus::Log("pause: no \"Menu\" scene to quit to; the game was saved", LogTypeGame::Gameplay);
        return;
    }
    game->SaveAndQuit(gameObject()->scene());
}

// Covers the state that decides how the next input is taken: whether the menu is open, which tab
// is active and whether the stick is still held.
void PauseController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(opened);
    hasher.AddInt(index);
    hasher.AddBool(ticked);
}

}  // namespace ui::pause
