/*
 * Runs the leaderboard popup from its opening animation to its closing fade. Awake sets the hidden
 * pose and starts the opening; Start subscribes to the SDK manager's download events and requests
 * the first panel through SwapPanel. A request sets downloading, and Populate or Failure clears
 * it, which lets Update accept the next swap. The popup becomes interactable only after the
 * opening has completed and a further delay has run out. Closing is one-way: closing_ stops
 * Update, and the popup ends when its fade completes.
 */
#include "train/daily/daily_leaderboard_popup_controller.h"

#include <cmath>

#include "diagnostics/logging/debug_plus.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "train/daily/daily_facts.h"
#include "train/daily/leaderboard_entry_controller.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"
#include "ui/pause/menu_input.h"

namespace train::daily {

using C = DailyLeaderboardPopupController;

SPROUT_REGISTER_RECORD(LeaderboardPanel)
SPROUT_REGISTER_COMPONENT(DailyLeaderboardPopupController, core::popups::PopupBase)

void LeaderboardPanel::Describe(engine::TypeBuilder<LeaderboardPanel>& t) {
    t.Field("Name", &LeaderboardPanel::Name).Field("LeaderboardSortingType", &LeaderboardPanel::LeaderboardSortingType);
}

// Lists the tunable values, the scene references and three callable methods. Run-time state such
// as currentIndex, downloading and the created rows is not described here.
void C::Describe(engine::TypeBuilder<C>& t) {
    t.Field("buttonAppearTime", &C::buttonAppearTime)
        .Field("panels", &C::panels)
        .Field("fadeOpenTime", &C::fadeOpenTime)
        .Field("fadeOpenEase", &C::fadeOpenEase)
        .Field("fadeCloseTime", &C::fadeCloseTime)
        .Field("fadeCloseEase", &C::fadeCloseEase)
        .Field("boardAppearEase", &C::boardAppearEase)
        .Field("boardAppearStartScale", &C::boardAppearStartScale)
        .Field("boardAppearStartRotationValue", &C::boardAppearStartRotationValue)
        .Field("buttonFadeTime", &C::buttonFadeTime)
        .Field("loadingSpinnerSpeed", &C::loadingSpinnerSpeed)
        .Field("scrollAudio", &C::scrollAudio)
        .Field("entryPrefab", &C::entryPrefab)
        .Field("boardRectTransform", &C::boardRectTransform)
        .Field("okButton", &C::okButton)
        .Field("buttonCanvasGroup", &C::buttonCanvasGroup)
        .Field("headerText", &C::headerText)
        .Field("listRectTransform", &C::listRectTransform)
        .Field("leftSwapText", &C::leftSwapText)
        .Field("rightSwapText", &C::rightSwapText)
        .Field("leftSwapBackImage", &C::leftSwapBackImage)
        .Field("rightSwapBackImage", &C::rightSwapBackImage)
        .Field("leftSwapButtonImage", &C::leftSwapButtonImage)
        .Field("rightSwapButtonImage", &C::rightSwapButtonImage)
        .Field("listCanvasGroup", &C::listCanvasGroup)
        .Field("loadingCanvasGroup", &C::loadingCanvasGroup)
        .Field("failedCanvasGroup", &C::failedCanvasGroup)
        .Field("noEntriesCanvasGroup", &C::noEntriesCanvasGroup)
        .Field("loadingSpinnerRectTransform", &C::loadingSpinnerRectTransform)
        .Field("contestDateText", &C::contestDateText)
        .Field("contestGameObjects", &C::contestGameObjects)
        .Field("canvasGroup", &C::canvasGroup)
        .Method("Ok", &C::Ok)
        .Method("Populate", &C::Populate)
        .Method("Failure", &C::Failure);
}

void C::Awake() {
    // Invisible and not interactable at first; Update turns interactable on later, and
    // IsInteractable reads this same flag.
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
    }
    if (auto* group = buttonCanvasGroup.Get()) group->alpha = 0;
    ui::messages::PopInStartPose(boardRectTransform.Get(), boardAppearStartScale, boardAppearStartRotationValue);
    if (auto* b = okButton.Get()) b->onClick.AddListener([this] { Ok(); }, this);
    Open();
}

void C::Open() {
    ui::messages::PopInOpen(boardRectTransform.Get(), canvasGroup.Get(), fadeOpenTime, boardAppearEase, fadeOpenEase,
                            [ref = engine::Ref<C>(this)] {
                                // The popup can be destroyed before the animation ends, so the
                                // callback goes through a Ref and does nothing when it no longer
                                // resolves.
                                if (C* self = ref.Get()) {
                                    self->opened_ = true;
                                    // Update counts this down only once opened_ is set. With the
                                    // default 0.25 the button starts to fade in a quarter of a
                                    // second after the opening has completed.
                                    self->buttonAppearTimer = self->buttonAppearTime;
                                }
                            });
}

void C::Start() {
    ShowSwapHints();
    // Listen before the first fetch goes out, so no answer can be missed.
    if (platform::sdk::SDKManager* sdk = platform::sdk::SDKManager::Instance()) {
        // Kept so that OnDestroy unsubscribes from the same manager, and only if it still exists.
        sdk_ = sdk;
        downloadedToken_ = sdk->OnLeaderboardDownloaded.Add([this] { Populate(); }, this);
        failedToken_ = sdk->OnLeaderboardDownloadFailure.Add([this] { Failure(); }, this);
    }
    // Without an SDK manager or without panels this ends in Failure, so the popup shows the failed
    // group instead of loading forever.
    SwapPanel(0);
    const bool contest = ContestToday();
    // Set both ways, so objects the template leaves active are hidden on a day without a contest.
    for (auto& ref : contestGameObjects)
        if (engine::GameObject* object = ref.Get()) object->SetActive(contest);
    if (auto* text = contestDateText.Get(); text && contest) text->SetText(DayDate());
}

void C::ShowSwapHints() {
    using input::devices::DeviceInput;
    using input::devices::DeviceManager;
    // Both hint styles are cleared first, so that only one of them, pad icons or key names, shows
    // afterwards whatever the template had active.
    for (engine::ui::Image* image : {leftSwapBackImage.Get(), rightSwapBackImage.Get()})
        if (image) image->gameObject()->SetActive(false);
    for (engine::ui::Text* text : {leftSwapText.Get(), rightSwapText.Get()})
        if (text) text->SetText(std::string());
    for (engine::ui::Image* image : {leftSwapButtonImage.Get(), rightSwapButtonImage.Get()})
        if (image) image->gameObject()->SetActive(false);

    const DeviceManager* devices = DeviceManager::Instance();
    if (ui::pause::MenuHasPad() && devices) {
        auto icon = [&](engine::ui::Image* image, DeviceInput which) {
            if (!image) return;
            const engine::render::Sprite* sprite = devices->GetInputIcon(which);
            image->SetSprite(sprite ? sprite->name : std::string());
            image->gameObject()->SetActive(true);
        };
        icon(rightSwapButtonImage.Get(), DeviceInput::RightSwap);
        icon(leftSwapButtonImage.Get(), DeviceInput::LeftSwap);
        return;
    }
    const input::devices::GorbelActions* actions = DeviceManager::GetGorbelActions();
    // Without an action the text stays empty from the reset above.
    auto key = [&](engine::ui::Image* back, engine::ui::Text* text, const engine::input::Action* action) {
        if (back) back->gameObject()->SetActive(true);
        if (text && action) text->SetText(engine::i18n::ToUpper(DeviceManager::GetBindingAsString(*action)));
    };
    key(rightSwapBackImage.Get(), rightSwapText.Get(), actions ? &actions->QuickSwapRight : nullptr);
    key(leftSwapBackImage.Get(), leftSwapText.Get(), actions ? &actions->QuickSwapLeft : nullptr);
}

// Changes alpha only. Each caller passes 1 for one group and 0 for the other three, so two states
// never show together.
void C::SetGroups(float list, float loading, float failed, float noEntries) {
    if (auto* group = listCanvasGroup.Get()) group->alpha = list;
    if (auto* group = loadingCanvasGroup.Get()) group->alpha = loading;
    if (auto* group = failedCanvasGroup.Get()) group->alpha = failed;
    if (auto* group = noEntriesCanvasGroup.Get()) group->alpha = noEntries;
}

// Shows the panel at index, wrapping past either end, and requests its entries. The rows come
// later through Populate, and Failure takes over when the download fails.
void C::SwapPanel(int index) {
    if (panels.empty()) {
        diagnostics::logging::DebugPlus::Log("leaderboard popup \"" + gameObject()->Path() + "\" has no panels",
                                             diagnostics::logging::LogTypeGame::Gameplay);
        Failure();
        return;
    }
    const int count = static_cast<int>(panels.size());
    // The C++ remainder keeps the sign of the dividend, so count is added before the second
    // remainder. With three panels, -1 gives -1 + 3 = 2, the last panel, and 3 gives 0, the first.
    currentIndex = ((index % count) + count) % count;
    const LeaderboardPanel& panel = panels[static_cast<size_t>(currentIndex)];
    if (auto* text = headerText.Get()) text->SetText(engine::i18n::Localization::Main().Translate(panel.Name));
    // The old panel's rows go before the new request, so they cannot mix with the rows Populate
    // adds.
    for (auto& ref : leaderboardEntryControllers)
        if (LeaderboardEntryController* row = ref.Get()) engine::GameObject::Destroy(row->gameObject());
    leaderboardEntryControllers.clear();
    // Set before the request: if the answer came during the call itself, Populate would otherwise
    // take it for one nobody waits for and drop it.
    downloading = true;
    SetGroups(0, 1, 0, 0);
    if (platform::sdk::SDKManager* sdk = sdk_.Get())
        sdk->FetchCurrentLeaderboardEntries(panel.LeaderboardSortingType, kEntriesPerPanel);
    else
        Failure();
}

bool C::IsInteractable() const {
    const engine::ui::CanvasGroup* group = canvasGroup.Get();
    return group && group->interactable;
}

void C::Update() {
    // Once closing, nothing below may make the popup interactable again or start another fetch.
    if (closing_) return;
    if (!IsInteractable() && opened_) {
        buttonAppearTimer -= engine::Time::unscaledDeltaTime();
        if (buttonAppearTimer <= 0) {
            buttonAppearTimer = 0;
            // Setting this flag is what ends the branch, so the countdown does not run again on
            // later frames.
            if (auto* group = canvasGroup.Get()) group->interactable = true;
            if (auto* group = buttonCanvasGroup.Get())
                ui::messages::FadeGroup(*group, 1, buttonFadeTime, fadeOpenEase);
        }
    }
    // Puts the selection back on the OK button whenever nothing is selected, but not before the
    // popup is interactable.
    if (IsInteractable() && ui::messages::NothingSelected(*this))
        if (auto* b = okButton.Get()) ui::messages::SelectObject(*this, b->gameObject());
    if (engine::GameObject* spinner = loadingSpinnerRectTransform.Get()) {
        // The angle comes from the total unscaled time, not from adding steps: at 8 degrees per
        // second, 50 seconds give 400 degrees, wrapped to 40.
        const double degrees = std::fmod(engine::Time::unscaledTime() * loadingSpinnerSpeed, 360.0);
        spinner->transform().SetLocalEulerAngles({0, 0, static_cast<float>(degrees)});
    }
    // The spinner above keeps turning during a download, but swaps wait for the answer, so Update
    // never starts a second request while one is pending.
    if (downloading || panels.empty()) return;
    const bool right = ui::pause::MenuRightSwap();
    // Right wins when both inputs come in the same frame.
    const bool left = !right && ui::pause::MenuLeftSwap();
    if (!right && !left) return;
    scrollAudio.Play();
    // Stepping one past either end is fine, because SwapPanel wraps the index.
    SwapPanel(currentIndex + (right ? 1 : -1));
}

void C::Populate() {
    platform::sdk::SDKManager* sdk = sdk_.Get();
    // Ignores a download event this popup is not waiting for; handling it would add the rows a
    // second time.
    if (!downloading || !sdk) return;
    downloading = false;
    const auto& entries = sdk->GetCurrentLeaderboardEntries();
    // An empty answer is a successful download of a board without entries, so it gets its own
    // group and not the failed one.
    if (entries.empty()) {
        SetGroups(0, 0, 0, 1);
        return;
    }
    // Rows go under the popup's own object when no list is assigned.
    engine::GameObject* list = listRectTransform.Get() ? listRectTransform.Get() : gameObject();
    for (const engine::services::LeaderboardEntry& entry : entries) {
        engine::GameObject* object = entryPrefab ? engine::Instantiate(entryPrefab, list) : nullptr;
        auto* row = object ? object->GetComponent<LeaderboardEntryController>() : nullptr;
        // A template that fails for one entry would fail for the rest too, so the loop stops at
        // the first, logs once and removes the object it has just made.
        if (!row) {
            diagnostics::logging::DebugPlus::Log("leaderboard popup \"" + gameObject()->Path() + "\" has no usable row template",
                                                 diagnostics::logging::LogTypeGame::Gameplay);
            if (object) engine::GameObject::Destroy(object);
            break;
        }
        row->Setup(entry);
        leaderboardEntryControllers.emplace_back(row);
    }
    SetGroups(1, 0, 0, 0);
}

void C::Failure() {
    // Clearing this lets the player swap panels after a failure, and each swap sends a new
    // request.
    downloading = false;
    SetGroups(0, 0, 1, 0);
}

void C::Ok() { Close(); }

void C::Close() {
    // Only the first call counts, so pressing OK again during the fade does not start the closing
    // twice.
    if (closing_) return;
    closing_ = true;
    // Switched off before the fade begins, so the popup takes no more input while it disappears.
    if (auto* group = canvasGroup.Get()) group->interactable = false;
    if (auto* group = buttonCanvasGroup.Get()) ui::messages::FadeGroup(*group, 0, buttonFadeTime, fadeCloseEase);
    auto closed = [ref = engine::Ref<C>(this)] {
        if (C* self = ref.Get()) ui::messages::EndPopup(self);
    };
    // EndPopup waits for the fade to complete; without a canvas group there is nothing to fade, so
    // it is called at once.
    if (auto* group = canvasGroup.Get())
        ui::messages::FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete(closed);
    else
        closed();
}

void C::OnDestroy() {
    // The listeners capture this popup, so they must be removed before it goes away. If Start
    // found no manager, sdk_ is empty and the unset tokens are not used.
    if (platform::sdk::SDKManager* sdk = sdk_.Get()) {
        sdk->OnLeaderboardDownloaded.Remove(downloadedToken_);
        sdk->OnLeaderboardDownloadFailure.Remove(failedToken_);
    }
    PopupBase::OnDestroy();
}

}  // namespace train::daily
