/*
 * Turns key presses and touch gestures into debug actions while debug mode is on. Update reads the
 * input and flips the two saved flags, but the canvas groups are written in one place,
 * ApplyVisibility, which Start runs once and LateUpdate repeats every frame. The flags are loaded
 * in Start and stored again whenever they are flipped. The debug popup is created through
 * GameManager and then handed a pointer to this component, which its frame-rate option calls back.
 */
#include "diagnostics/debug_menu/cheats_controller.h"

#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"
#include "core/seams/persistence_save.h"
#include "diagnostics/debug_menu/debug_mode_switch.h"
#include "diagnostics/debug_menu/debug_popup_controller.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "player/progress/player_manager.h"

namespace diagnostics::debug_menu {

SPROUT_REGISTER_COMPONENT(CheatsController, engine::Component)

using engine::input::Key;

namespace {
bool KeyDown(Key key) {
    const engine::input::InputSystem* in = engine::input::InputSystem::Current();
    return in && in->GetKeyDown(key);
}

core::seams::SaveStore* Store() { return core::base::Seam<core::seams::SaveStore>::Get(); }

// Both quick-swap buttons went down this frame. Read from the action set
// itself: the device manager reports nothing while a popup hides the touch
// controls, and the same chord must close the popup it opened.
bool BothQuickSwaps() {
    // With a joystick present its two buttons alone decide; the action set below is asked only
    // without one.
    if (const auto* dm2 = input::devices::DeviceManager2::Instance(); dm2 && dm2->IsHaveJoystick())
        return dm2->LeftSwapButton().WasPressed() && dm2->RightSwapButton().WasPressed();
    const auto* actions = input::devices::DeviceManager::GetGorbelActions();
    return actions && actions->QuickSwapLeft.WasPressed() && actions->QuickSwapRight.WasPressed();
}
}  // namespace

void CheatsController::Describe(engine::TypeBuilder<CheatsController>& t) {
    using C = CheatsController;
    t.Field("fpsCanvasGroup", &C::fpsCanvasGroup)
        .Field("canvasCanvasGroup", &C::canvasCanvasGroup)
        .Field("debugPopupPrefab", &C::debugPopupPrefab)
        .Method("InvertFpsActive", &C::InvertFpsActive);
}

void CheatsController::Awake() { core::base::Seam<core::seams::InterfaceVisibility>::Connect(this); }

void CheatsController::OnDestroy() { core::base::Seam<core::seams::InterfaceVisibility>::Disconnect(this); }

void CheatsController::Start() {
    // Without a store the flags keep their present values. CanvasActive is static, so that may be
    // a choice made in an earlier scene.
    if (core::seams::SaveStore* store = Store()) {
        fpsActive = store->GetData(kFpsActiveKey, fpsActive, false);
        CanvasActive = store->GetData(kCanvasActiveKey, CanvasActive, false);
    }
    ApplyVisibility();
}

// Answered from the flags rather than the canvas group, so the result is right immediately after a
// toggle, before LateUpdate has applied it.
bool CheatsController::IsGameInterfaceHidden() const { return !CanvasActive && DebugModeSwitch::IsDebugMode(); }

void CheatsController::InvertFpsActive() {
    fpsActive = !fpsActive;
    if (core::seams::SaveStore* store = Store()) store->SetData(kFpsActiveKey, fpsActive, false);
}

void CheatsController::InvertCanvasActive() {
    CanvasActive = !CanvasActive;
    if (core::seams::SaveStore* store = Store()) store->SetData(kCanvasActiveKey, CanvasActive, false);
}

bool CheatsController::DebugPopupRequested() const {
    if (KeyDown(Key::F2) || BothQuickSwaps()) return true;
    const auto* devices = input::devices::DeviceManager::Instance();
    return devices && devices->IsTap(4);
}

// The popup opened here is remembered, so the same request closes it the next time. A popup of
// another kind blocks opening and is left alone.
void CheatsController::ToggleDebugPopup() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game) return;
    if (DebugPopupController* open = debugPopupController.Get()) {
        open->Close();
        debugPopupController = nullptr;
        return;
    }
    if (game->GetCurrentPopup()) return;
    if (!debugPopupPrefab) {
        logging::DebugPlus::Log("no debug popup template is set", logging::LogTypeGame::Gameplay, this);
        return;
    }
    if (!game->CreatePopup(debugPopupPrefab, {}, {}, false)) return;
    // CreatePopup reports only success, so the new popup is fetched back as the current one. If it
    // is of another class it is taken down again, or it would stay up and block later requests.
    auto* popup = dynamic_cast<DebugPopupController*>(game->GetCurrentPopup());
    if (!popup) {
        logging::DebugPlus::Log("the debug popup template has no DebugPopupController", logging::LogTypeGame::Gameplay, this);
        game->LosePopup();
        return;
    }
    popup->Initialise(this);
    debugPopupController = popup;
}

void CheatsController::Update() {
    if (!DebugModeSwitch::IsDebugMode()) return;
    if (KeyDown(Key::F1)) InvertFpsActive();
    if (DebugPopupRequested()) {
        const core::hub::GameManager* game = core::hub::GameManager::Instance();
        auto* progress = player::progress::PlayerManager::Instance();
        // A missing manager counts as not paused, and missing progress as not dead.
        const bool paused = game && game->GetPaused();
        const bool dead = progress && progress->GetDead();
        if (!paused && !dead) ToggleDebugPopup();
    }
    if (KeyDown(Key::F3)) InvertCanvasActive();
    if (KeyDown(Key::F4)) {
        if (auto* progress = player::progress::PlayerManager::Instance()) progress->AddInventoryTickets(kTicketsCheat);
    }
}

// After the interface's own Update, which shows and hides it around popups.
void CheatsController::LateUpdate() { ApplyVisibility(); }

// Writes the flags to the canvas groups. hidingInterface_ holds the result of the previous call,
// which separates three cases: hiding, just released, and untouched. In the last case nothing is
// written, so the interface's own controller keeps control.
void CheatsController::ApplyVisibility() {
    const bool debug = DebugModeSwitch::IsDebugMode();
    if (auto* fps = fpsCanvasGroup.Get()) {
        fps->alpha = debug && fpsActive ? 1.0f : 0.0f;
        fps->interactable = false;
        fps->blocksRaycasts = false;
    }
    auto* ui = canvasCanvasGroup.Get();
    if (!ui) return;
    const bool hide = debug && !CanvasActive;
    if (hide) {
        // The input settings are saved only on the first hiding frame. A second save would read
        // the false values written below, and the interface would come back unable to take input.
        if (!hidingInterface_) {
            savedInteractable_ = ui->interactable;
            savedBlocksRaycasts_ = ui->blocksRaycasts;
        }
        ui->alpha = 0;
        ui->interactable = false;
        ui->blocksRaycasts = false;
    } else if (hidingInterface_) {
        // Back as it was; the interface's own controller hides it again around popups.
        ui->alpha = 1;
        ui->interactable = savedInteractable_;
        ui->blocksRaycasts = savedBlocksRaycasts_;
    }
    // Updated last, since both branches above compare against the previous call. Leaving debug
    // mode also makes this false, which brings a hidden interface back.
    hidingInterface_ = hide;
}

}  // namespace diagnostics::debug_menu
