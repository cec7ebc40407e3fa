#pragma once
// HeartbeatSelectorSetupController: the selector of the low-health heartbeat (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class HeartbeatSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(HeartbeatSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<HeartbeatSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
