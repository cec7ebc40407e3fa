/*
 * Turns a list of prompts into on-screen rows. The list enters through PromptManager and passes to
 * the connected PromptHandlerController, which rebuilds its rows, and each row fills itself in
 * Refresh. The handler connects itself in Awake or, if the manager wakes later, in Start. Rows
 * listen for device and gamepad changes themselves, so nobody has to send the list again when the
 * player switches input.
 */
#include "core/popups/prompt_manager.h"

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "input/devices/joystick_connected.h"

namespace core::popups {

SPROUT_REGISTER_COMPONENT(PromptManager, engine::Component)
SPROUT_REGISTER_COMPONENT(PromptHandlerController, engine::Component)
SPROUT_REGISTER_COMPONENT(PromptController, engine::Component)

using input::devices::DeviceManager;
using input::devices::DeviceManager2;

std::string GetPrompt(const seams::Prompt& prompt) {
    // An Index of "open" looks up the term "prompt_open".
    return engine::i18n::Localization::Main().Translate("prompt_" + prompt.Index);
}

// --- PromptManager -------------------------------------------------------------

void PromptManager::Describe(engine::TypeBuilder<PromptManager>& t) {
    t.Field("promptHandlerController", &PromptManager::promptHandlerController)
        .Method("Clear", &PromptManager::Clear);
}

void PromptManager::Awake() {
    // An instance refused as a second singleton must not connect, or it would take over both seams
    // from the first.
    if (!RegisterSingleton()) return;
    base::Seam<seams::PromptClearer>::Connect(this);
    base::Seam<seams::PromptDisplay>::Connect(this);
}

void PromptManager::OnEnable() {
    if (IsRefusedInstance()) return;
    if (DeviceManager2* pads = DeviceManager2::Instance())
        joystickToken_ = pads->AddJoystickEvt.Add([this](bool present) { OnJoystick(present); }, this);
}

void PromptManager::OnDisable() {
    // A token of 0 means not subscribed, as on a refused instance or when no DeviceManager2
    // existed at enable time.
    if (!joystickToken_) return;
    if (DeviceManager2* pads = DeviceManager2::Instance()) pads->AddJoystickEvt.Remove(joystickToken_);
    joystickToken_ = 0;
}

void PromptManager::OnJoystick(bool present) {
    // Deactivates the handler's whole object, while the handler's own Update only changes the
    // alpha of its canvas group.
    if (PromptHandlerController* handler = promptHandlerController.Get()) handler->gameObject()->SetActive(present);
}

void PromptManager::ConnectHandler(PromptHandlerController* handler) { promptHandlerController = handler; }

void PromptManager::Display(const std::vector<const seams::Prompt*>& prompts) {
    // Without a handler the list is dropped, not stored, so a handler that connects later starts
    // with no rows.
    if (PromptHandlerController* handler = promptHandlerController.Get()) handler->Display(prompts);
}

void PromptManager::Clear() {
    if (PromptHandlerController* handler = promptHandlerController.Get()) handler->Clear();
}

// --- PromptHandlerController ---------------------------------------------------

void PromptHandlerController::Describe(engine::TypeBuilder<PromptHandlerController>& t) {
    t.Field("content", &PromptHandlerController::content)
        .Field("promptPrefab", &PromptHandlerController::promptPrefab)
        .Field("canvasGroup", &PromptHandlerController::canvasGroup)
        .Method("Clear", &PromptHandlerController::Clear);
}

void PromptHandlerController::Awake() {
    if (PromptManager* manager = PromptManager::Instance()) manager->ConnectHandler(this);
}

void PromptHandlerController::Start() {
    // A scene started on its own loads the managers after its own objects woke.
    if (PromptManager* manager = PromptManager::Instance())
        if (manager->promptHandlerController.Get() != this) manager->ConnectHandler(this);
}

void PromptHandlerController::Update() {
    // Prompts are for gamepad players only.
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(input::devices::JoystickConnected() ? 1.0f : 0.0f);
}

void PromptHandlerController::Clear() {
    // A row may already have been destroyed elsewhere; its reference then gives null and is
    // skipped.
    for (auto& row : promptControllers)
        if (PromptController* r = row.Get()) engine::GameObject::Destroy(r->gameObject());
    promptControllers.clear();
}

void PromptHandlerController::Display(const std::vector<const seams::Prompt*>& prompts) {
    // Each call replaces the previous rows, so an empty list simply blanks the display.
    Clear();
    if (prompts.empty()) return;
    if (!promptPrefab) {
        diagnostics::logging::DebugPlus::Log("prompt handler has no row template", diagnostics::logging::LogTypeGame::Gameplay, this);
        return;
    }
    engine::GameObject* parent = content.Get() ? content.Get() : gameObject();
    for (const seams::Prompt* prompt : prompts) {
        if (!prompt) continue;
        engine::GameObject* object = engine::Instantiate(promptPrefab, parent);
        PromptController* row = object ? object->GetComponent<PromptController>() : nullptr;
        // Stops at the first bad row, since every further prompt would use the same template and
        // fail alike. Rows are stored only after Setup, so the object destroyed here was never in
        // promptControllers.
        if (!row) {
            diagnostics::logging::DebugPlus::Log("prompt row template has no PromptController", diagnostics::logging::LogTypeGame::Gameplay, this);
            if (object) engine::GameObject::Destroy(object);
            return;
        }
        row->Setup(*prompt);
        promptControllers.emplace_back(row);
    }
}

// --- PromptController ----------------------------------------------------------

void PromptController::Describe(engine::TypeBuilder<PromptController>& t) {
    t.Field("nameText", &PromptController::nameText)
        .Field("buttonText", &PromptController::buttonText)
        .Field("buttonImage", &PromptController::buttonImage)
        .Field("buttonBackImage", &PromptController::buttonBackImage)
        .Method("Refresh", &PromptController::Refresh);
}

void PromptController::Setup(const seams::Prompt& p) {
    // Kept as a member because Refresh reads it again on later device events, long after the
    // Display call has returned.
    prompt = p;
    hasPrompt_ = true;
    // Subscribes once however often Setup runs. If no DeviceManager exists yet, the token stays 0
    // and the next Setup tries again.
    if (!deviceToken_)
        if (DeviceManager* devices = DeviceManager::Instance())
            deviceToken_ = devices->OnChangedInputDevice.Add([this] { Refresh(); }, this);
    Refresh();
}

void PromptController::Refresh() {
    // OnEnable can call this before Setup has supplied a prompt.
    if (!hasPrompt_) return;
    if (engine::ui::Text* name = nameText.Get()) name->SetText(GetPrompt(prompt));
    engine::ui::Image* icon = buttonImage.Get();
    engine::ui::Image* back = buttonBackImage.Get();
    engine::ui::Text* key = buttonText.Get();
    // Both forms are reset first, so a switch between gamepad and keyboard leaves nothing of the
    // other one behind.
    if (icon) icon->SetEnabled(false);
    if (back) back->SetEnabled(false);
    if (key) key->SetText(std::string());
    DeviceManager* devices = DeviceManager::Instance();
    const auto input = static_cast<input::devices::DeviceInput>(prompt.Input);
    if (input::devices::JoystickConnected()) {
        if (icon) {
            const engine::render::Sprite* sprite = devices ? devices->GetInputIcon(input) : nullptr;
            icon->SetSprite(sprite ? sprite->name : std::string());
            icon->SetEnabled(true);
        }
    } else {
        if (back) back->SetEnabled(true);
        if (key) {
            // A key name of "space" is shown as "SPACE"; without a device manager the text stays
            // empty.
            key->SetText(engine::utf8::ToUpper(devices ? devices->GetInput(input) : std::string()));
        }
    }
}

// The gamepad subscription lasts only while the row is enabled, unlike the device one from Setup,
// which lasts until OnDestroy. A hidden row can miss gamepad events, hence the refresh at the end.
void PromptController::OnEnable() {
    if (DeviceManager2* pads = DeviceManager2::Instance())
        joystickToken_ = pads->AddJoystickEvt.Add([this](bool) { Refresh(); }, this);
    // The device may have changed while the row was hidden.
    Refresh();
}

void PromptController::OnDisable() {
    if (!joystickToken_) return;
    if (DeviceManager2* pads = DeviceManager2::Instance()) pads->AddJoystickEvt.Remove(joystickToken_);
    joystickToken_ = 0;
}

void PromptController::OnDestroy() {
    if (!deviceToken_) return;
    // The listener captures this row, so it is removed before the row is gone.
    if (DeviceManager* devices = DeviceManager::Instance()) devices->OnChangedInputDevice.Remove(deviceToken_);
    deviceToken_ = 0;
}

}  // namespace core::popups
