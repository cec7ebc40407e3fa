#pragma once
// LanguageSelectorSetupController: the selector of the language, one choice per language the terms offer.
#include "ui/options_screens/selector_setup_base.h"

namespace ui::options_screens {

class LanguageSelectorSetupController : public SelectorSetupBase {
    SPROUT_COMPONENT(LanguageSelectorSetupController)
public:
    void Setup() override;
    void Select(int value) override;
    static void Describe(engine::TypeBuilder<LanguageSelectorSetupController>& t) { (void)t; }
};

}  // namespace ui::options_screens
