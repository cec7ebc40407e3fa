/*
 * Uses the list position as the damage setting itself, so index 0 is auto and 2 is 2x.
 * RefreshNames serves both Setup and a language change, and selects the stored damage again each
 * time.
 */
#include "ui/options_screens/damage_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(DamageSelectorSetupController, SelectorSetupBase)

void DamageSelectorSetupController::Setup() {
    RefreshNames();
    FollowLanguage();
}

void DamageSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetDamage(value);
}

void DamageSelectorSetupController::RefreshNames() {
    auto* o = Options();
    if (!o) return;
    SetChoices(o->GetDamageNames(), o->GetDamage());
}

}  // namespace ui::options_screens
