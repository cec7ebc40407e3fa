#pragma once
// VolumeMasterSelectorSetupController: the selector of the master volume, 0% to 100%.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class VolumeMasterSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(VolumeMasterSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<VolumeMasterSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
