/*
 * Shared part of the option selectors: finds the selector, fills its choices and passes changes on
 * to the derived class. Awake joins Select to the selector's OnChangedValue, then Start calls
 * Setup, where a derived class picks its labels and sets the stored choice. Off/on labels are
 * translated again on each language change until OnDestroy leaves the event. The volume
 * conversions take their scale from the selector's current number of choices, so the labels must
 * be set before they are used.
 */
#include "ui/options_screens/selector_setup_base.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "ui/options/options_manager.h"
#include "ui/options_screens/options_selector_controller.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(SelectorSetupBase, engine::Component)

namespace {
// The count includes the 0% entry, so 11 ends at 100% and 21 at 200%.
std::vector<std::string> Percentages(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(i * 10) + "%");
    return out;
}
}  // namespace

void SelectorSetupBase::Describe(engine::TypeBuilder<SelectorSetupBase>& t) {
    t.Field("optionsSelectorController", &SelectorSetupBase::optionsSelectorController);
}

const std::vector<std::string>& SelectorSetupBase::PercentageOptions() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> labels = Percentages(11);
    return labels;
}

const std::vector<std::string>& SelectorSetupBase::PercentageExtendedOptions() {
    static const std::vector<std::string> labels = Percentages(21);
    return labels;
}

ui::options::OptionsManager* SelectorSetupBase::Options() { return ui::options::OptionsManager::Instance(); }

void SelectorSetupBase::Awake() {
    // An assigned reference wins; otherwise the selector is looked for on the same object.
    if (!optionsSelectorController.Get()) optionsSelectorController = gameObject()->GetComponent<OptionsSelectorController>();
    OptionsSelectorController* selector = Selector();
    if (!selector) {
        engine::log::Warning("options: " + gameObject()->Path() + " has a selector setup but no selector");
        return;
    }
    selector->OnChangedValue.Add([this](int value) { Select(value); }, this);
}

void SelectorSetupBase::Start() {
    // Setup is skipped without a selector, which is why overrides can use Selector() unchecked.
    if (Selector()) Setup();
}

void SelectorSetupBase::OnDestroy() {
    if (followingLanguage_) engine::i18n::Localization::Main().LeaveLanguageChangedOwner(this);
    followingLanguage_ = false;
}

void SelectorSetupBase::SetChoices(std::vector<std::string> choices, int selection) {
    OptionsSelectorController* selector = Selector();
    if (!selector) return;
    selector->SetOptions(std::move(choices));
    selector->SetSelection(selection);
}

void SelectorSetupBase::QuickSetPercentage() {
    if (auto* selector = Selector()) selector->SetOptions(PercentageOptions());
}

void SelectorSetupBase::QuickSetPercentageExtended() {
    if (auto* selector = Selector()) selector->SetOptions(PercentageExtendedOptions());
}

void SelectorSetupBase::QuickSetOffOn() {
    RefreshOffOn();
    FollowLanguage();
}

void SelectorSetupBase::FollowLanguage() {
    // Keeps repeated calls of QuickSetOffOn to a single join.
    if (followingLanguage_) return;
    followingLanguage_ = true;
    engine::i18n::Localization::Main().JoinLanguageChanged([this](const std::string&) { OnLanguageChanged(); }, this);
}

void SelectorSetupBase::RefreshOffOn() {
    OptionsSelectorController* selector = Selector();
    if (!selector) return;
    engine::i18n::Localization& words = engine::i18n::Localization::Main();
    // Read before the labels are replaced and set again after, so a change of language keeps the
    // current choice.
    const int keep = selector->selection;
    selector->SetOptions({engine::i18n::ToLower(words.Translate("selector_off")),
                          engine::i18n::ToLower(words.Translate("selector_on"))});
    selector->SetSelection(keep);
}

float SelectorSetupBase::ConvertVolumeToFloat(int i) const {
    const OptionsSelectorController* selector = Selector();
    // Steps are the gaps between choices: 11 labels give 10, so choice 7 becomes 0.7. Fewer than
    // two labels give 0.
    const int steps = selector ? static_cast<int>(selector->GetOptions().size()) - 1 : 0;
    return steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
}

int SelectorSetupBase::ConvertVolumeToInt(float v) const {
    const OptionsSelectorController* selector = Selector();
    const int steps = selector ? static_cast<int>(selector->GetOptions().size()) - 1 : 0;
    // lround has no defined result for NaN or infinity, so those fall back to choice 0.
    if (steps <= 0 || !std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(static_cast<float>(steps) * v));
}

}  // namespace ui::options_screens
