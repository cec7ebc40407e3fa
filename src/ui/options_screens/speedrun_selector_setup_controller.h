#pragma once
// SpeedrunSelectorSetupController: the selector of the speedrun timer (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class SpeedrunSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(SpeedrunSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<SpeedrunSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
