#pragma once
// GamepadStyleSelectorSetupController: the selector of which family of pad buttons the prompts picture.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class GamepadStyleSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(GamepadStyleSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<GamepadStyleSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
