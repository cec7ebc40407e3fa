#pragma once
// ResolutionSelectorSetupController: the selector of the display mode; hidden when the screen offers none.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class ResolutionSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(ResolutionSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<ResolutionSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
