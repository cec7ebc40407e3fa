/*
 * Joins an off/on selector to the patterns option, reading it in Setup and storing the new index
 * in Select.
 */
#include "ui/options_screens/patterns_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(PatternsSelectorSetupController, SelectorSetupBase)

void PatternsSelectorSetupController::Setup() {
    QuickSetOffOn();
    // The stored value serves as the index directly: 0 off, 1 on.
    if (auto* o = Options()) Selector()->SetSelection(o->GetPatterns());
}

void PatternsSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetPatterns(value);
}

}  // namespace ui::options_screens
