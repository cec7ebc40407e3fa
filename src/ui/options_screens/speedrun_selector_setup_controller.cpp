/*
 * Shows the speedrun option as an off/on choice and stores a change as its index.
 */
#include "ui/options_screens/speedrun_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(SpeedrunSelectorSetupController, SelectorSetupBase)

void SpeedrunSelectorSetupController::Setup() {
    QuickSetOffOn();
    // Comes after QuickSetOffOn, whose relabelling puts back the selector's earlier choice.
    if (auto* o = Options()) Selector()->SetSelection(o->GetSpeedrun());
}

void SpeedrunSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetSpeedrun(value);
}

}  // namespace ui::options_screens
