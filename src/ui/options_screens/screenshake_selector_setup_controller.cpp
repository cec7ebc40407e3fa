/*
 * Shows the stored shake strength as a choice in steps of a tenth, and stores a changed choice the
 * same way.
 */
#include "ui/options_screens/screenshake_selector_setup_controller.h"

#include <cmath>

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(ScreenshakeSelectorSetupController, SelectorSetupBase)

void ScreenshakeSelectorSetupController::Setup() {
    // Twenty-one labels, so a stored 2.0 is the last choice, 20.
    QuickSetPercentageExtended();
    // Rounded for the reason ConvertVolumeToInt rounds.
    if (auto* o = Options()) Selector()->SetSelection(static_cast<int>(std::lround(o->GetScreenshake() * 10)));
}

void ScreenshakeSelectorSetupController::Select(int value) {
    // Undoes Setup's scaling: choice 15 stores 1.5.
    if (auto* o = Options()) o->SetScreenshake(static_cast<float>(value) / 10.0f);
}

}  // namespace ui::options_screens
