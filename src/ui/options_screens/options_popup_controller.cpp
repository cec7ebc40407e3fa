/*
 * Runs the options popup as a set of named panels of which one shows at a time. Start shows the
 * first panel and fades the popup in; from then on DisplayPanel does each switch, and Update polls
 * for Back and restores a lost selection. Closing goes one way: Close sets closing_, fades out,
 * and Closed gives the popup up and may bring the pause menu back. The About page borrows the
 * focus meanwhile, with the controls under it disabled until AboutDone. Most steps read
 * currentPanel through CurrentPanel, which is null when no panel shows.
 */
#include "ui/options_screens/options_popup_controller.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"
#include "ui/messages/toast_popup_controller_answer.h"
#include "ui/options_screens/options_look.h"
#include "ui/options_screens/options_selector_controller.h"
#include "ui/title/about_text.h"

namespace ui::options_screens {

SPROUT_REGISTER_RECORD(PanelButton)
SPROUT_REGISTER_RECORD(Panel)
SPROUT_REGISTER_COMPONENT(OptionsPopupController, core::popups::PopupBase)

using input::devices::DeviceManager;
using ui::messages::EventsOf;

void PanelButton::Describe(engine::TypeBuilder<PanelButton>& t) {
    t.Field("ButtonObject", &PanelButton::ButtonObject).Field("DisabledOnConsoles", &PanelButton::DisabledOnConsoles);
}

bool PanelButton::GetEnabled() const { return !(DisabledOnConsoles && DeviceManager::GetPlayingOnConsole()); }

void Panel::Describe(engine::TypeBuilder<Panel>& t) {
    t.Field("Name", &Panel::Name).Field("Buttons", &Panel::Buttons).Field("BackPanelName", &Panel::BackPanelName);
}

void OptionsPopupController::Describe(engine::TypeBuilder<OptionsPopupController>& t) {
    using C = OptionsPopupController;
    t.Field("backTextTerm", &C::backTextTerm)
        .Field("closeTextTerm", &C::closeTextTerm)
        .Field("panels", &C::panels)
        .Field("heightOptionFolder", &C::heightOptionFolder)
        .Field("fadeOpenTime", &C::fadeOpenTime)
        .Field("fadeOpenEase", &C::fadeOpenEase)
        .Field("fadeCloseTime", &C::fadeCloseTime)
        .Field("fadeCloseEase", &C::fadeCloseEase)
        .Field("rootRefreshScaleEase", &C::rootRefreshScaleEase)
        .Field("rootRefreshStartScale", &C::rootRefreshStartScale)
        .Field("rootRefreshFadeEase", &C::rootRefreshFadeEase)
        .Field("backAudio", &C::backAudio)
        .Field("headerText", &C::headerText)
        .Field("rootRectTransform", &C::rootRectTransform)
        .Field("rootCanvasGroup", &C::rootCanvasGroup)
        .Field("backButtonObject", &C::backButtonObject)
        .Field("backButtonText", &C::backButtonText)
        .Field("social", &C::social)
        .Field("aboutPopupPrefab", &C::aboutPopupPrefab)
        .Field("privacyPolicyUrl", &C::privacyPolicyUrl)
        .Field("backButton", &C::backButton)
        .Field("canvasGroup", &C::canvasGroup)
        .Method("DisplayGame", &C::DisplayGame)
        .Method("DisplayVideo", &C::DisplayVideo)
        .Method("DisplayAudio", &C::DisplayAudio)
        .Method("DisplayControls", &C::DisplayControls)
        .Method("DisplayKeybinds", &C::DisplayKeybinds)
        .Method("Back", &C::Back)
        .Method("Close", &C::Close)
        .Method("About", &C::About)
        .Method("ResetBindings", &C::ResetBindings);
}

// The group starts at alpha 0 and Open fades it in. The language callback captures this and sits
// on the shared Localization object, which is why OnDestroy has to remove it by owner.
void OptionsPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (auto* back = backButton.Get()) back->onClick.AddListener([this] { Back(); }, this);
    engine::i18n::Localization::Main().JoinLanguageChanged([this](const std::string&) { RefreshText(); }, this);
}

void OptionsPopupController::OnDestroy() {
    engine::i18n::Localization::Main().LeaveLanguageChangedOwner(this);
    PopupBase::OnDestroy();
}

// With no panels set, currentPanel stays -1 and the popup still opens.
void OptionsPopupController::Start() {
    if (!panels.empty()) DisplayPanel(panels.front().Name);
    Open();
}

void OptionsPopupController::Open() {
    if (auto* group = canvasGroup.Get()) ui::messages::FadeGroup(*group, 1, fadeOpenTime, fadeOpenEase);
}

// Gives null for -1 or an index past the end, so callers test the pointer instead of the index. It
// points into the panels vector, so don't hold it across a change to that vector.
const Panel* OptionsPopupController::CurrentPanel() const {
    return currentPanel >= 0 && currentPanel < static_cast<int>(panels.size()) ? &panels[static_cast<size_t>(currentPanel)]
                                                                             : nullptr;
}

// Switches panels by name: remember the old selection, hide every control, show the new panel's,
// then refresh the texts, replay the opening look and select something. An unknown name logs a
// warning and leaves currentPanel at -1, so no control shows and Back closes the popup.
void OptionsPopupController::DisplayPanel(const std::string& name) {
    engine::ui::EventSystem* events = EventsOf(*this);
    // This has to read the selection before ClearSelection below empties it. The back button is
    // stored as null, so a return to this panel starts at its first active control and not on
    // Back.
    if (currentPanel >= 0 && currentPanel < static_cast<int>(panels.size())) {
        engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        panels[static_cast<size_t>(currentPanel)].LastUsedButton = selected == backButtonObject.Get() ? nullptr : selected;
    }
    if (events) events->ClearSelection();

    int found = -1;
    // All panels are hidden before any control is shown, so one listed in two panels still ends up
    // active when the new panel wants it. If two panels share a name, the last one wins.
    for (size_t i = 0; i < panels.size(); ++i) {
        for (PanelButton& button : panels[i].Buttons)
            if (engine::GameObject* object = button.ButtonObject.Get()) object->SetActive(false);
        if (panels[i].Name == name) found = static_cast<int>(i);
    }
    if (found < 0) engine::log::Warning("options: there is no panel \"" + name + "\"");
    currentPanel = found;

    if (const Panel* panel = CurrentPanel()) {
        for (const PanelButton& button : panel->Buttons) {
            engine::GameObject* object = button.ButtonObject.Get();
            if (!object || !button.GetEnabled()) continue;
            auto* selector = object->GetComponent<OptionsSelectorController>();
            // A selector marked hidden stays inactive, as does a control that is disabled on
            // consoles. SetHidden only stores the mark and switches the row off; this check keeps
            // it off at the next panel change.
            if (selector && selector->hidden) continue;
            object->SetActive(true);
            if (selector) selector->Initialize(heightOptionFolder.Get());
        }
    }
    RefreshText();

    if (engine::GameObject* root = rootRectTransform.Get())
        PopScale(root, rootRefreshStartScale, fadeOpenTime, rootRefreshScaleEase);
    // This inner group fades on every panel change, apart from canvasGroup, which Open and Close
    // fade for the whole popup. Alpha goes to 0 first so that the new panel fades in from nothing.
    if (auto* group = rootCanvasGroup.Get()) {
        group->alpha = 0;
        ui::messages::FadeGroup(*group, 1, fadeOpenTime, rootRefreshFadeEase);
    }
    // Must follow the activation above, since SelectAButton takes only controls that are active in
    // the hierarchy.
    SelectAButton();
}

// Runs on a panel change and on a language change. Without a current panel the header keeps its
// old text, while the button falls back to the close term.
void OptionsPopupController::RefreshText() {
    engine::i18n::Localization& words = engine::i18n::Localization::Main();
    const Panel* panel = CurrentPanel();
    if (auto* header = headerText.Get(); header && panel) header->SetText(engine::i18n::ToLower(words.Translate(panel->Name)));
    if (auto* label = backButtonText.Get())
        label->SetText(engine::i18n::ToLower(words.Translate(HasBack() ? backTextTerm : closeTextTerm)));
}

bool OptionsPopupController::HasBack() const {
    const Panel* panel = CurrentPanel();
    return panel && !panel->BackPanelName.empty();
}

// Prefers the control last used on this panel, then the first active one; a panel with no controls
// at all selects the back button. When the controls take no focus, nothing is selected.
void OptionsPopupController::SelectAButton() {
    const bool focus = WantsFocus();
    const Panel* panel = CurrentPanel();
    if (panel && !panel->Buttons.empty()) {
        if (engine::GameObject* last = panel->LastUsedButton.Get()) {
            if (focus && last->activeInHierarchy()) ui::messages::SelectObject(*this, last);
            return;
        }
        if (!focus) return;
        for (const PanelButton& button : panel->Buttons)
            if (engine::GameObject* object = button.ButtonObject.Get(); object && object->activeInHierarchy()) {
                ui::messages::SelectObject(*this, object);
                return;
            }
        return;
    }
    if (!focus) return;
    diagnostics::logging::DebugPlus::Log("Select BackButton", diagnostics::logging::LogTypeGame::System);
    ui::messages::SelectObject(*this, backButtonObject.Get());
}

void OptionsPopupController::Back() {
    if (closing_) return;
    backAudio.Play();
    BackNoAudio();
}

void OptionsPopupController::BackNoAudio() {
    if (closing_) return;
    if (HasBack()) {
        const std::string back = CurrentPanel()->BackPanelName;
        DisplayPanel(back);
        return;
    }
    Close();
}

// closing_ is not set back, so a second Close does nothing, and Back, About and Update stop on it
// too. Switching off interactable keeps the controls from being used during the fade. Closed runs
// when the fade completes, or at once if there is no group.
void OptionsPopupController::Close() {
    if (closing_) return;
    closing_ = true;
    if (auto* group = canvasGroup.Get()) {
        group->interactable = false;
        ui::messages::FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete([this] { Closed(); });
    } else {
        Closed();
    }
}

// inGame is copied first because giving up the popup may destroy this object; the lines after that
// use only locals. The pause menu is asked for last, once this popup has been given up.
void OptionsPopupController::Closed() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    const bool backToPause = inGame;
    // A popup that is not the manager's current one, or has no manager, destroys its own object
    // instead.
    if (game && game->GetCurrentPopup() == this) game->LosePopup();
    else engine::GameObject::Destroy(gameObject());
    if (backToPause && game) game->Pause(true);
}

bool OptionsPopupController::AboutOpen() const {
    const ui::messages::ToastPopupControllerAnswer* about = aboutPopupController.Get();
    return about && !about->GetClosing();
}

void OptionsPopupController::About() {
    if (closing_ || AboutOpen()) return;
    if (!aboutPopupPrefab) {
        engine::log::Warning("options: no About page is set");
        return;
    }
    engine::ui::EventSystem* events = EventsOf(*this);
    engine::GameObject* layer = heightOptionFolder.Get() ? heightOptionFolder.Get() : gameObject();
    engine::GameObject* page = engine::Instantiate(aboutPopupPrefab, layer);
    auto* about = page ? page->GetComponent<ui::messages::ToastPopupControllerAnswer>() : nullptr;
    if (!about) {
        engine::log::Warning("options: the About page holds no two-answer message");
        if (page) engine::GameObject::Destroy(page);
        return;
    }
    // Kept so that AboutDone can put the selection back where it was.
    aboutObject = events ? events->currentSelectedGameObject() : nullptr;
    about->Connect(GetSpawner(), events);
    // The callbacks hold a Ref and a copy of the address, not this, so they can still run if the
    // popup goes first: the page opens and AboutDone is skipped.
    engine::Ref<OptionsPopupController> self(this);
    const std::string url = privacyPolicyUrl;
    // Passed for both answers, so either one opens the policy; the last callback of Setup only
    // ends the page.
    auto openPolicy = [self, url] {
        if (auto* services = engine::services::Services::Current(); services && !url.empty())
            services->Application().OpenUrl(url);
        if (auto* popup = self.Get()) popup->AboutDone();
    };
    // An empty index: the page is not a one-time hint, nothing is remembered.
    about->Setup(core::seams::Toast{}, openPolicy, openPolicy, [self] {
        if (auto* popup = self.Get()) popup->AboutDone();
    });
    if (auto* text = page->GetComponentInChildren<ui::title::AboutText>(true)) text->Refresh();
    aboutPopupController = about;
    // Disabled only once the page is known to be good; the early returns above leave the controls
    // usable.
    SetControlsEnabled(false);
}

// Enables the controls before selecting one of them. The frame number makes Update skip its Back
// check for the rest of this frame: if the page ends in frame 500, Back counts again from frame
// 501.
void OptionsPopupController::AboutDone() {
    SetControlsEnabled(true);
    aboutDoneFrame_ = engine::Time::frameCount();
    if (engine::GameObject* last = aboutObject.Get(); last && WantsFocus()) ui::messages::SelectObject(*this, last);
}

// Touches only the current panel's controls and the back button; the sign-in area is switched off
// as a whole instead of being made non-interactable.
void OptionsPopupController::SetControlsEnabled(bool enabled) {
    if (const Panel* panel = CurrentPanel())
        for (const PanelButton& button : panel->Buttons)
            if (engine::GameObject* object = button.ButtonObject.Get())
                if (auto* selectable = object->GetComponent<engine::ui::Selectable>()) selectable->SetInteractable(enabled);
    if (auto* back = backButton.Get()) back->SetInteractable(enabled);
    if (engine::GameObject* signIn = social.Get()) signIn->SetActive(enabled);
}

void OptionsPopupController::ResetBindings() {
    if (auto* devices = DeviceManager::Instance()) devices->ResetBindings();
}

void OptionsPopupController::Update() {
    if (closing_) return;
    const input::devices::GorbelActions* actions = DeviceManager::GetGorbelActions();
    const bool listening = actions && actions->IsListening();
    // The Escape that ends a listening row is the row's, not a Back.
    const bool keysTaken = listening || wasListening_;
    // Stored before the About check returns, so it stays current while that page is open. If a row
    // listens in frame 10 and has stopped by frame 11, keysTaken is still true in 11, and Back
    // works from 12.
    wasListening_ = listening;
    if (AboutOpen() || aboutDoneFrame_ == engine::Time::frameCount()) return;
    const DeviceManager* devices = DeviceManager::Instance();
    if (!keysTaken && devices && devices->BackButtonDown()) {
        Back();
        return;
    }
    // Brings the selection back when it is lost, for instance after a click on empty space, so pad
    // and keyboard players are not left without one.
    if (ui::messages::NothingSelected(*this)) SelectAButton();
}

// Covers the panel, the in-game flag and closing; fades, selection and the About page are left
// out.
void OptionsPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(currentPanel);
    hasher.AddBool(inGame);
    hasher.AddBool(closing_);
}

}  // namespace ui::options_screens
