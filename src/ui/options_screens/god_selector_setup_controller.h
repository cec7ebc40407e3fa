#pragma once
// GodSelectorSetupController: the selector of god mode (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class GodSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(GodSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<GodSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
