#pragma once
// VolumeMusicSelectorSetupController: the selector of the music volume, 0% to 100%.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class VolumeMusicSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(VolumeMusicSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<VolumeMusicSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
