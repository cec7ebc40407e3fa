#pragma once
// VolumeEffectsSelectorSetupController: the selector of the effects volume, 0% to 100%.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class VolumeEffectsSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(VolumeEffectsSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<VolumeEffectsSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
