#pragma once
// FullscreenSelectorSetupController: the selector of full screen (off/on), the screen's own flag.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class FullscreenSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(FullscreenSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<FullscreenSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
