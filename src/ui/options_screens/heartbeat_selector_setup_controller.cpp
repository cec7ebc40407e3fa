/*
 * Carries the heartbeat setting between the options manager and an off/on selector. The index is
 * the stored value, so picking the second choice sends 1 to SetHeartbeat.
 */
#include "ui/options_screens/heartbeat_selector_setup_controller.h"

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(HeartbeatSelectorSetupController, SelectorSetupBase)

void HeartbeatSelectorSetupController::Setup() {
    QuickSetOffOn();
    if (auto* o = Options()) Selector()->SetSelection(o->GetHeartbeat());
}

void HeartbeatSelectorSetupController::Select(int value) {
    if (auto* o = Options()) o->SetHeartbeat(value);
}

}  // namespace ui::options_screens
