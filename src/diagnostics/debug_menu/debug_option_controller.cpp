/*
 * Connects a button in a list row to its popup. Setup gives the row its index, label and owner; a
 * click then passes the index back to the popup, which decides what it means.
 */
#include "diagnostics/debug_menu/debug_option_controller.h"

#include "diagnostics/debug_menu/debug_popup_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace diagnostics::debug_menu {

SPROUT_REGISTER_COMPONENT(DebugOptionController, engine::Component)

void DebugOptionController::Describe(engine::TypeBuilder<DebugOptionController>& t) {
    using C = DebugOptionController;
    t.Field("text", &C::text).Field("button", &C::button).Method("Cheat", &C::Cheat);
}

void DebugOptionController::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener([this] { Cheat(); }, this);
}

void DebugOptionController::Setup(int index, const std::string& label, DebugPopupController* popup) {
    optionIndex = index;
    debugPopupController = popup;
    if (auto* t = text.Get()) t->SetText(label);
}

void DebugOptionController::Cheat() {
    // The owner is held as a Ref, so a click without a popup does nothing.
    if (DebugPopupController* popup = debugPopupController.Get()) popup->Cheat(optionIndex);
}

// Reads the label back from the text component; empty when there is none.
std::string DebugOptionController::GetLabel() const {
    const engine::ui::Text* t = text.Get();
    return t ? t->text() : std::string();
}

}  // namespace diagnostics::debug_menu
