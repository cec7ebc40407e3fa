/*
 * Links an off/on selector to god mode. Setup asks GetGod, which gives 0 during a daily-challenge
 * run, so the selector then shows off even if the stored setting is on.
 */
#include "ui/options_screens/god_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(GodSelectorSetupController, SelectorSetupBase)

void GodSelectorSetupController::Setup() {
    QuickSetOffOn();
    if (auto* o = Options()) Selector()->SetSelection(o->GetGod());
}

void GodSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetGod(value);
}

}  // namespace ui::options_screens
