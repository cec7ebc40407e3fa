/*
 * Shows the stored flip setting on an off/on selector, whose index doubles as the value: 0 is off,
 * 1 is on. Without an options manager the choices are set up but Select stores nothing.
 */
#include "ui/options_screens/confirm_back_flip_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(ConfirmBackFlipSelectorSetupController, SelectorSetupBase)

void ConfirmBackFlipSelectorSetupController::Setup() {
    QuickSetOffOn();
    if (auto* o = Options()) Selector()->SetSelection(o->GetConfirmBackFlipped());
}

void ConfirmBackFlipSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetConfirmBackFlipped(value);
}

}  // namespace ui::options_screens
