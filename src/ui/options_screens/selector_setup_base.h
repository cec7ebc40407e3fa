#pragma once
// SelectorSetupBase: the piece beside each selector that fills its choices
// from the options manager (Setup, before the first frame) and writes a
// changed choice back (Select, joined to the selector's OnChangedValue).
// Off/on selectors re-label themselves whenever the language changes.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace ui::options {
class OptionsManager;
}

namespace ui::options_screens {

class OptionsSelectorController;

class SelectorSetupBase : public engine::Component {
    SPROUT_COMPONENT(SelectorSetupBase)
public:
    engine::Ref<OptionsSelectorController> optionsSelectorController;

    // "0%", "10%" ... "100%" and "0%" ... "200%".
    static const std::vector<std::string>& PercentageOptions();
    static const std::vector<std::string>& PercentageExtendedOptions();

    virtual void Setup() {}
    virtual void Select(int value) { (void)value; }
    // The translations of "selector_off" and "selector_on", in lower case.
    virtual void RefreshOffOn();

    void QuickSetPercentage();
    void QuickSetPercentageExtended();
    void QuickSetOffOn();

    // A choice of the selector as a 0..1 value, and back. Back rounds to the
    // nearest choice: a stored 0.7 is choice 7, though 0.7 * 10 is 6.9999...
    float ConvertVolumeToFloat(int i) const;
    int ConvertVolumeToInt(float v) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SelectorSetupBase>& t);

protected:
    OptionsSelectorController* Selector() const { return optionsSelectorController.Get(); }
    static ui::options::OptionsManager* Options();
    void SetChoices(std::vector<std::string> choices, int selection);
    // OnLanguageChanged on every change of language, until destroyed.
    void FollowLanguage();
    virtual void OnLanguageChanged() { RefreshOffOn(); }

private:
    bool followingLanguage_ = false;
};

}  // namespace ui::options_screens
