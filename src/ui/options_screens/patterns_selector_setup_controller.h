#pragma once
// PatternsSelectorSetupController: the selector of the interface's background patterns (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class PatternsSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(PatternsSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<PatternsSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
