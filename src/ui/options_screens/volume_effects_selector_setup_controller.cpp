/*
 * Shows the effects volume as a percentage selector and stores a changed choice as a fraction.
 */
#include "ui/options_screens/volume_effects_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(VolumeEffectsSelectorSetupController, SelectorSetupBase)

void VolumeEffectsSelectorSetupController::Setup() {
    QuickSetPercentage();
    // Needs the labels set above: 11 choices make 10 steps, so 0.3 is choice 3.
    if (auto* o = Options()) Selector()->SetSelection(ConvertVolumeToInt(o->GetEffectsVolume()));
}

void VolumeEffectsSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetEffectsVolume(ConvertVolumeToFloat(value));
}

}  // namespace ui::options_screens
