/*
 * Runs a popup with four tabs of cheats and an animated host. Start gathers the items, maps and
 * documents into lists, Show turns the list of the chosen tab into rows, and a clicked row calls
 * Cheat with its index. That index is a position in the tab's list, not a row number, so
 * currentTab and the lists must still match the rows on screen when the click arrives. Animations
 * use unscaled time, so they keep moving when game time is slowed or stopped. Start takes over the
 * cursor and OnDestroy gives its lock mode back.
 */
#include "diagnostics/debug_menu/debug_popup_controller.h"

#include <algorithm>
#include <cmath>

#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/maps/change_map.h"
#include "core/seams/persistence_save.h"
#include "core/seams/platform_achievements.h"
#include "core/seams/ui_documents.h"
#include "diagnostics/debug_menu/cheats_controller.h"
#include "diagnostics/debug_menu/debug_mode_switch.h"
#include "diagnostics/debug_menu/debug_option_controller.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "platform/review/review_singletone.h"
#include "player/character/player_controller.h"
#include "player/progress/document_object.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"

namespace diagnostics::debug_menu {

SPROUT_REGISTER_COMPONENT(DebugPopupController, core::popups::PopupBase)

using engine::tween::Tween;
using engine::tween::Unscaled;
using logging::DebugPlus;
using logging::LogTypeGame;

namespace {
constexpr const char* kMapsFolder = "Database/Maps";
constexpr const char* kWatchedCreditsKey = "watched_credits";
}  // namespace

void DebugPopupController::Describe(engine::TypeBuilder<DebugPopupController>& t) {
    using C = DebugPopupController;
    t.Field("itemsLine", &C::itemsLine)
        .Field("mapsLine", &C::mapsLine)
        .Field("documentsLine", &C::documentsLine)
        .Field("developLine", &C::developLine)
        .Field("faces", &C::faces)
        .Field("longestTimeBetweenAnimations", &C::longestTimeBetweenAnimations)
        .Field("shortestTimeBetweenAnimations", &C::shortestTimeBetweenAnimations)
        .Field("rotAmp", &C::rotAmp)
        .Field("rotFreq", &C::rotFreq)
        .Field("squashAmount", &C::squashAmount)
        .Field("squashTime", &C::squashTime)
        .Field("fadeOpenTime", &C::fadeOpenTime)
        .Field("fadeOpenEase", &C::fadeOpenEase)
        .Field("windowAppearEase", &C::windowAppearEase)
        .Field("windowAppearStartScale", &C::windowAppearStartScale)
        .Field("windowAppearStartRotationValue", &C::windowAppearStartRotationValue)
        .Field("hostAudio", &C::hostAudio)
        .Field("hostRectTransform", &C::hostRectTransform)
        .Field("hostFaceImage", &C::hostFaceImage)
        .Field("hostText", &C::hostText)
        .Field("content", &C::content)
        .Field("windowRectTransform", &C::windowRectTransform)
        .Field("itemsButton", &C::itemsButton)
        .Field("mapsButton", &C::mapsButton)
        .Field("documentsButton", &C::documentsButton)
        .Field("developButton", &C::developButton)
        .Field("heartItemObject", &C::heartItemObject)
        .Field("debugOptionPrefab", &C::debugOptionPrefab)
        .Field("documentPopupPrefab", &C::documentPopupPrefab)
        .Field("developOptions", &C::developOptions)
        .Field("canvasGroup", &C::canvasGroup)
        .Method("ShowItems", &C::ShowItems)
        .Method("ShowMaps", &C::ShowMaps)
        .Method("ShowDocument", &C::ShowDocument)
        .Method("ShowDevelop", &C::ShowDevelop)
        .Method("Close", &C::Close);
}

// Sets the hidden starting pose and starts the opening tweens towards full size, no rotation and
// full opacity. Buttons are connected here, but the tabs have no content until Start has filled
// the lists.
void DebugPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    if (auto* window = windowRectTransform.Get()) {
        // The window tips in from a random side: the sign flips the starting rotation.
        const float sign = engine::Random::Engine().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        window->transform().SetLocalScale(windowAppearStartScale);
        window->transform().SetLocalEulerAngles({0, 0, sign * windowAppearStartRotationValue});
        Tween::Scale(window->transform(), engine::Vec3{1, 1, 1}, fadeOpenTime).SetEase(windowAppearEase).SetUpdate(Unscaled);
        Tween::LocalRotate(window->transform(), engine::Vec3{}, fadeOpenTime).SetEase(windowAppearEase).SetUpdate(Unscaled);
    }
    if (auto* group = canvasGroup.Get())
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, fadeOpenTime).SetEase(fadeOpenEase).SetUpdate(Unscaled);
    if (auto* b = itemsButton.Get()) b->onClick.AddListener([this] { ShowItems(); }, this);
    if (auto* b = mapsButton.Get()) b->onClick.AddListener([this] { ShowMaps(); }, this);
    if (auto* b = documentsButton.Get()) b->onClick.AddListener([this] { ShowDocument(); }, this);
    if (auto* b = developButton.Get()) b->onClick.AddListener([this] { ShowDevelop(); }, this);
}

// Needed by the frame-rate option, which does nothing without this link.
void DebugPopupController::Initialise(CheatsController* cheats) { cheatsController = cheats; }

// Saves the cursor's lock mode before anything else, because OnDestroy restores it even when the
// popup closes at once outside debug mode. Lists are filled before ShowItems, which reads them to
// build the first rows.
void DebugPopupController::Start() {
    engine::input::InputSystem* in = engine::input::InputSystem::Current();
    if (in) normalLockMode = in->GetCursorLockMode();
    if (!DebugModeSwitch::IsDebugMode()) {
        Close();
        return;
    }
    itemObjects.clear();
    if (const auto* progress = player::progress::PlayerManager::Instance()) itemObjects = progress->GetItems();
    // Added to the popup's own list, so the player's items are not changed.
    if (heartItemObject) itemObjects.push_back(heartItemObject);
    GenerateMapObjectList();
    documents.clear();
    // Entries without a document object are dropped, so the Documents tab can ask each one for its
    // name.
    if (auto* progress = player::progress::PlayerManager::Instance())
        for (const auto& document : progress->GetDocuments())
            if (document.DocumentObject) documents.push_back(document.DocumentObject);
    if (in) {
        in->SetCursorVisible(true);
        in->SetCursorLockMode(engine::input::CursorLockMode::None);
    }
    ShowItems();
}

void DebugPopupController::OnDestroy() {
    if (engine::input::InputSystem* in = engine::input::InputSystem::Current()) in->SetCursorLockMode(normalLockMode);
    PopupBase::OnDestroy();
}

void DebugPopupController::GenerateMapObjectList() { mapObjects = engine::Assets::All<core::hub::MapObject>(kMapsFolder); }

// Turns a draw from 0 to 1 into a face index: -1 without faces, 0 with a single one. With 4 faces,
// current 1 and draw 0.5 there are 3 choices; pick is 1, which is not below current, so it moves
// up to 2. A current index out of range excludes nothing.
int DebugPopupController::NextFace(int count, int current, float draw) {
    if (count <= 0) return -1;
    if (count == 1) return 0;
    // A draw among the other faces, so the new one always differs.
    const bool valid = current >= 0 && current < count;
    const int choices = valid ? count - 1 : count;
    int pick = static_cast<int>(draw * static_cast<float>(choices));
    // A draw of exactly 1 would give a pick equal to choices, one past the last.
    if (pick >= choices) pick = choices - 1;
    if (valid && pick >= current) ++pick;
    return pick;
}

// Gives the host a new pose: restarts the timer with a random wait, starts a squash and changes
// the face. Called by Update when the timer runs out and by Show on each tab change.
void DebugPopupController::AnimateHost() {
    hostTimer = engine::Random::Engine().RangeFloat(shortestTimeBetweenAnimations, longestTimeBetweenAnimations);
    squashTimer_ = squashTime;  // Update springs the host back
    const int count = static_cast<int>(faces.size());
    // A single face is set once, while currentFace is still negative; after that there is nothing
    // to change to.
    if (count >= 2 || currentFace < 0) {
        const int next = NextFace(count, currentFace, engine::Random::Engine().Value());
        if (next >= 0 && next != currentFace) {
            currentFace = next;
            // Assigned, not set: the name's storage is reused, nothing allocated.
            if (auto* image = hostFaceImage.Get()) {
                if (faces[next]) image->sprite = faces[next]->name;
                else image->sprite.clear();
            }
        }
    }
}

void DebugPopupController::Update() {
    hostTimer -= engine::Time::unscaledDeltaTime();
    if (hostTimer <= 0) AnimateHost();
    if (auto* host = hostRectTransform.Get()) {
        // Swings between -rotAmp and +rotAmp. rotFreq is in radians per second, so a value of 2
        // gives a full swing about every 3.14 seconds.
        const float angle = rotAmp * static_cast<float>(std::sin(engine::Time::unscaledTime() * rotFreq));
        host->transform().SetLocalEulerAngles({0, 0, angle});
        // The squash eases out over squashTime: wide and flat, then back to 1.
        squashTimer_ = std::max(0.0f, squashTimer_ - engine::Time::unscaledDeltaTime());
        // A squashTime of zero would divide by zero, so it means no squash.
        const float k = squashTime > 0 ? squashTimer_ / squashTime : 0.0f;
        // Squaring k makes the squash fade fast at first and slowly at the end. With squashAmount
        // 0.2 and half the time left, k is 0.5 and squash 0.05, giving a scale of 1.05 by 0.95.
        const float squash = squashAmount * k * k;
        host->transform().SetLocalScale({1 + squash, 1 - squash, 1});
    }
}

void DebugPopupController::ShowItems() { Show(Tab::Items); }
void DebugPopupController::ShowMaps() { Show(Tab::Maps); }
void DebugPopupController::ShowDocument() { Show(Tab::Documents); }
void DebugPopupController::ShowDevelop() { Show(Tab::Develop); }

// Switches tabs by rebuilding the rows. currentTab is set together with the new rows because Cheat
// uses it to choose the list an index belongs to. Old rows go before new ones are made, and the
// selection comes last, when the first new row exists.
void DebugPopupController::Show(Tab tab) {
    currentTab = tab;
    hostAudio.Play();
    const std::string* line = tab == Tab::Items ? &itemsLine : tab == Tab::Maps ? &mapsLine
                            : tab == Tab::Documents ? &documentsLine : &developLine;
    if (auto* text = hostText.Get()) text->SetText(*line);
    AnimateHost();
    DestroyAllOptions();
    switch (tab) {
        case Tab::Items:
            // Items that cannot spawn now get no row, but the others keep their list position. If
            // only items 0 and 2 can spawn, the two rows carry 0 and 2, and Cheat(2) still finds
            // the right item.
            for (size_t i = 0; i < itemObjects.size(); ++i)
                if (itemObjects[i] && itemObjects[i]->CanSpawn()) CreateDebugOption(static_cast<int>(i), itemObjects[i]->GetName());
            break;
        case Tab::Maps:
            for (size_t i = 0; i < mapObjects.size(); ++i) CreateDebugOption(static_cast<int>(i), mapObjects[i]->Name());
            break;
        case Tab::Documents:
            for (size_t i = 0; i < documents.size(); ++i) CreateDebugOption(static_cast<int>(i), documents[i]->GetName());
            break;
        case Tab::Develop:
            for (size_t i = 0; i < developOptions.size(); ++i) CreateDebugOption(static_cast<int>(i), developOptions[i]);
            break;
    }
    SelectFirstRow();
}

// Adds one row, or logs why it could not. A failed row is left out without stopping the rest of
// the list.
void DebugPopupController::CreateDebugOption(int index, const std::string& label) {
    if (!debugOptionPrefab) {
        DebugPlus::Log("no debug row template is set", LogTypeGame::Gameplay, this);
        return;
    }
    // Without a content object the rows go directly under the popup.
    engine::GameObject* parent = content.Get() ? content.Get() : gameObject();
    engine::GameObject* row = engine::Instantiate(debugOptionPrefab, parent);
    auto* option = row ? row->GetComponent<DebugOptionController>() : nullptr;
    if (!option) {
        DebugPlus::Log("the debug row template has no DebugOptionController", LogTypeGame::Gameplay, this);
        // The instance is already in the scene, so a row without its controller has to be removed
        // again.
        if (row) engine::GameObject::Destroy(row);
        return;
    }
    option->Setup(index, label, this);
    debugOptionControllers.emplace_back(option);
}

void DebugPopupController::DestroyAllOptions() {
    for (auto& ref : debugOptionControllers)
        if (DebugOptionController* option = ref.Get()) {
            // Out of the layout now; the object itself goes at the end of the frame.
            option->gameObject()->SetActive(false);
            engine::GameObject::Destroy(option->gameObject());
        }
    // Cleared now, so the new tab's rows start at position 0 and SelectFirstRow cannot pick an old
    // one.
    debugOptionControllers.clear();
}

// Gives the new tab a selected row. The popup's own event system is preferred, then the current
// one. The row's button is selected, or the row itself when it has none; with no rows the
// selection stays as it was.
void DebugPopupController::SelectFirstRow() {
    engine::ui::EventSystem* events = GetEventSystem() ? GetEventSystem() : engine::ui::EventSystem::Current();
    if (!events) return;
    for (auto& ref : debugOptionControllers)
        if (DebugOptionController* option = ref.Get()) {
            events->SetSelectedGameObject(option->button.Get() ? option->button.Get()->gameObject() : option->gameObject());
            return;
        }
}

std::vector<std::string> DebugPopupController::GetOptionLabels() const {
    std::vector<std::string> labels;
    for (const auto& ref : debugOptionControllers)
        if (const DebugOptionController* option = ref.Get()) labels.push_back(option->GetLabel());
    return labels;
}

// The argument is the position on screen, which can differ from the option's index on the Items
// tab.
DebugOptionController* DebugPopupController::GetOption(size_t row) const {
    return row < debugOptionControllers.size() ? debugOptionControllers[row].Get() : nullptr;
}

// Goes through GameManager only while this is still the current popup. Otherwise just this object
// is destroyed, so a popup that has since taken its place stays up.
void DebugPopupController::Close() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetCurrentPopup() == this) game->LosePopup();
    else engine::GameObject::Destroy(gameObject());
}

// Runs the clicked row's action for the current tab. Items and documents give up the popup slot
// first, because what follows may open a popup of its own and that is refused while one is up. The
// trailing Close then removes this object without touching the new popup.
void DebugPopupController::Cheat(int index) {
    hostAudio.Play();
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Null for an index outside the list; each case below checks for it before using the entry.
    const auto at = [index](const auto& list) { return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : nullptr; };
    switch (currentTab) {
        case Tab::Items: {
            const player::progress::ItemObject* item = at(itemObjects);
            if (game) game->LosePopup();
            // The pick-up may open its own card: the spawner is free by now.
            if (auto* player = player::character::PlayerController::Connected(); player && item) player->PickupItem(item, true);
            Close();
            break;
        }
        case Tab::Maps: {
            const core::hub::MapObject* map = at(mapObjects);
            // An unknown map leaves the popup open and changes nothing.
            if (!map) return;
            core::maps::ChangeMap(map, map->DefaultSpawnerIndex, core::base::LoadingScreenType::Fade, gameObject()->scene());
            break;
        }
        case Tab::Documents: {
            // Looked up before the slot is released. documentPopupPrefab is read after LosePopup,
            // so this object has to outlive that call.
            const player::progress::DocumentObject* document = at(documents);
            if (game) game->LosePopup();
            if (auto* opener = core::base::Seam<core::seams::DocumentPopups>::Get(); opener && document)
                opener->OpenDocument(documentPopupPrefab, document, true);
            Close();
            break;
        }
        case Tab::Develop:
            RunDevelopAction(index);
            break;
    }
}

// The index is the position of the label in developOptions, so that list must follow the order of
// the constants used here. A label beyond them does nothing when clicked. These actions leave the
// popup open, so several can be run in a row.
void DebugPopupController::RunDevelopAction(int index) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    switch (index) {
        case kToggleFps:
            if (CheatsController* cheats = cheatsController.Get()) cheats->InvertFpsActive();
            break;
        case kToggleDeviceCamera: {
            const auto* devices = input::devices::DeviceManager::Instance();
            auto* camera = devices ? devices->gameObject()->GetComponentInChildren<engine::render::Camera>(true) : nullptr;
            if (!camera) {
                DebugPlus::Log("the device manager has no camera to switch", LogTypeGame::Gameplay, this);
                break;
            }
            // Flips the camera's whole object, so anything else on it goes on and off too.
            camera->gameObject()->SetActive(!camera->gameObject()->activeSelf());
            break;
        }
        case kShortReviewReminder:
            // One play minute between review prompts, to see the prompt come.
            if (auto* review = platform::review::ReviewSingletone::Instance()) review->SetReminderPeriod(1);
            else DebugPlus::Log("no review prompts to hurry in this build", LogTypeGame::Gameplay, this);
            break;
        case kResetReviewAndQuit:
            // The reviewed flag is cleared before the quit is requested.
            if (game) game->SetIsReviewed(false);
            if (auto* services = engine::services::Services::Current()) services->Application().RequestQuit();
            break;
        case kReportAchievements:
            // Without a connected reporter the check is skipped and logged instead.
            if (!core::base::Seam<core::seams::AchievementReporter>::IsConnected())
                DebugPlus::Log("achievements are not available: nothing to report", LogTypeGame::Gameplay, this);
            else if (auto* progress = player::progress::PlayerManager::Instance())
                progress->CheckAchievements(true);
            break;
        case kWatchedCredits:
            // Kept in the preferences, unlike the completed flag below, which goes to the save
            // store.
            engine::Prefs::SetInt(kWatchedCreditsKey, 1);
            break;
        case kCompleteAndSave:
            // The last argument is true here, whereas the interface toggles pass false and leave
            // the writing to the next save.
            if (auto* store = core::base::Seam<core::seams::SaveStore>::Get())
                store->SetData(player::progress::PlayerManager::kCompletedKey, true, true);
            break;
        default:
            break;
    }
}

}  // namespace diagnostics::debug_menu
