/*
 * Joins an off/on selector to the pan-ahead option: Setup shows the stored value and Select writes
 * a changed one back.
 */
#include "ui/options_screens/pan_ahead_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(PanAheadSelectorSetupController, SelectorSetupBase)

void PanAheadSelectorSetupController::Setup() {
    QuickSetOffOn();
    // Any non-zero stored value shows as on, choice 1.
    if (auto* o = Options()) Selector()->SetSelection(o->GetPanAhead() != 0 ? 1 : 0);
}

void PanAheadSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetPanAhead(value);
}

}  // namespace ui::options_screens
