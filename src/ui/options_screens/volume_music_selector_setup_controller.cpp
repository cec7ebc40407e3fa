/*
 * Shows the music volume as a percentage selector and stores a changed choice as a fraction.
 */
#include "ui/options_screens/volume_music_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(VolumeMusicSelectorSetupController, SelectorSetupBase)

void VolumeMusicSelectorSetupController::Setup() {
    QuickSetPercentage();
    // The conversion counts the selector's labels, so QuickSetPercentage has to run first.
    if (auto* o = Options()) Selector()->SetSelection(ConvertVolumeToInt(o->GetMusicVolume()));
}

void VolumeMusicSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetMusicVolume(ConvertVolumeToFloat(value));
}

}  // namespace ui::options_screens
