#pragma once
// PanAheadSelectorSetupController: the selector of the camera leading the player (off/on).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class PanAheadSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(PanAheadSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<PanAheadSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
