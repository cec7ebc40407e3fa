#pragma once
// ConfirmBackFlipSelectorSetupController: the selector of the pad's confirm and back buttons trading places (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class ConfirmBackFlipSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(ConfirmBackFlipSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<ConfirmBackFlipSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
