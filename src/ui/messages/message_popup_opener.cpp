/*
 * Creates death and toast popups through the GameManager and reports whether the wanted kind
 * really came up. While awake, the component serves the MessagePopups seam, whose two calls
 * forward to the static functions; other callers can use those directly. All of them go through
 * Create, which refuses to open over an existing popup, and the toasts are then filled in by
 * Setup.
 */
#include "ui/messages/message_popup_opener.h"

#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "ui/messages/death_popup_controller.h"
#include "ui/messages/toast_popup_controller_answer.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(MessagePopupOpener, engine::Component)

namespace {
// Creates the popup; the new popup when it is of type T, else it is lost again.
template <class T>
T* Create(const engine::Template* prefab, const char* what) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Checking for a current popup first also ensures that the one read back below is the one just
    // created.
    if (!game || !prefab || game->GetCurrentPopup()) return nullptr;
    // Created without button callbacks; the toast with answers gets its own through Setup.
    if (!game->CreatePopup(prefab, nullptr, nullptr, false)) return nullptr;
    T* popup = dynamic_cast<T*>(game->GetCurrentPopup());
    if (!popup) {
        engine::log::Error(std::string("The ") + what + " popup template holds no " + what + " popup controller");
        // Taken down again, because a popup of the wrong kind would stay current and make every
        // later Create refuse.
        game->LosePopup();
    }
    return popup;
}
}  // namespace

// Paired with the Disconnect in OnDestroy, so the seam does not keep pointing at a destroyed
// component.
void MessagePopupOpener::Awake() { core::base::Seam<core::seams::MessagePopups>::Connect(this); }
void MessagePopupOpener::OnDestroy() { core::base::Seam<core::seams::MessagePopups>::Disconnect(this); }

bool MessagePopupOpener::OpenDeath(const engine::Template* prefab) { return OpenDeathPopup(prefab); }
bool MessagePopupOpener::OpenToast(const engine::Template* prefab, const core::seams::Toast& toast) {
    return OpenToastPopup(prefab, toast);
}

bool MessagePopupOpener::OpenDeathPopup(const engine::Template* prefab) {
    return Create<DeathPopupController>(prefab, "death") != nullptr;
}

bool MessagePopupOpener::OpenToastPopup(const engine::Template* prefab, const core::seams::Toast& toast) {
    ToastPopupController* popup = Create<ToastPopupController>(prefab, "toast");
    // Setup runs only on a popup of the right type; after a refusal the toast is not shown, and
    // the caller learns of it from the false result.
    if (popup) popup->Setup(toast);
    return popup != nullptr;
}

bool MessagePopupOpener::OpenToastAnswerPopup(const engine::Template* prefab, const core::seams::Toast& toast,
                                              std::function<void()> first, std::function<void()> second,
                                              std::function<void()> back) {
    ToastPopupControllerAnswer* popup = Create<ToastPopupControllerAnswer>(prefab, "two-answer toast");
    if (popup) popup->Setup(toast, std::move(first), std::move(second), std::move(back));
    return popup != nullptr;
}

}  // namespace ui::messages
