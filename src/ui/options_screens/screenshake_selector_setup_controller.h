#pragma once
// ScreenshakeSelectorSetupController: the selector of the camera shake, 0% to 200% in steps of 10%.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class ScreenshakeSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(ScreenshakeSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<ScreenshakeSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
