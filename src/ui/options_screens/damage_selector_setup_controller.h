#pragma once
// DamageSelectorSetupController: the selector of the damage of the player's attacks: auto, 1x, 2x, 3x (the names follow the language).
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class DamageSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(DamageSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    void RefreshNames();

protected:
    void OnLanguageChanged() override { RefreshNames(); }

    static void Describe(engine::TypeBuilder<DamageSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
