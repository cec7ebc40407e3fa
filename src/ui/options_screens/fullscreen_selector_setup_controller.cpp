/*
 * Ties an off/on selector to the screen's flag by way of the options manager. Setup reads the flag
 * afresh, and without a manager Select changes nothing.
 */
#include "ui/options_screens/fullscreen_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(FullscreenSelectorSetupController, SelectorSetupBase)

void FullscreenSelectorSetupController::Setup() {
    QuickSetOffOn();
    if (auto* o = Options()) Selector()->SetSelection(o->GetFullscreen());
}

void FullscreenSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetFullscreen(value);
}

}  // namespace ui::options_screens
