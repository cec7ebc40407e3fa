/*
 * Fills a selector with the options manager's display modes and stores the chosen mode by its
 * index.
 */
#include "ui/options_screens/resolution_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(ResolutionSelectorSetupController, SelectorSetupBase)

void ResolutionSelectorSetupController::Setup() {
    auto* o = Options();
    if (!o) return;
    std::vector<std::string> modes = o->GetResolutionStrings();
    // With no modes there is nothing to index, so the selector is hidden and SetChoices is not
    // reached.
    if (modes.empty()) {
        Selector()->SetHidden(true);
        return;
    }
    SetChoices(std::move(modes), o->GetResolution());
}

void ResolutionSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetResolution(value);
}

}  // namespace ui::options_screens
