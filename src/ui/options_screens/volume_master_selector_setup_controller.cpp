/*
 * Shows the master volume as a percentage selector and stores a changed choice as a fraction.
 */
#include "ui/options_screens/volume_master_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(VolumeMasterSelectorSetupController, SelectorSetupBase)

void VolumeMasterSelectorSetupController::Setup() {
    QuickSetPercentage();
    if (auto* o = Options()) Selector()->SetSelection(ConvertVolumeToInt(o->GetMasterVolume()));
}

void VolumeMasterSelectorSetupController::Select(int value) {
    // The choice is divided by the 10 steps between labels: 5 is stored as 0.5.
    if (auto* o = Options()) o->SetMasterVolume(ConvertVolumeToFloat(value));
}

}  // namespace ui::options_screens
