/*
 * Lists the available languages with the current one selected, and turns a chosen index back into
 * a language string for the options manager.
 */
#include "ui/options_screens/language_selector_setup_controller.h"

#include <string>
#include <vector>

#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(LanguageSelectorSetupController, SelectorSetupBase)

void LanguageSelectorSetupController::Setup() {
    auto* o = Options();
    if (!o) return;
    SetChoices(o->GetLanguages(), o->GetLanguageIndex());
}

void LanguageSelectorSetupController::Select(int value) {
    auto* o = Options();
    if (!o) return;
    // The list is fetched again for each choice, so the index is checked against its present size;
    // one out of range leaves the language as it was.
    const std::vector<std::string> languages = o->GetLanguages();
    if (value >= 0 && value < static_cast<int>(languages.size())) o->SetLanguage(languages[static_cast<size_t>(value)]);
}

}  // namespace ui::options_screens
