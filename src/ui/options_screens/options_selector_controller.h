#pragma once
// OptionsSelectorController: one setting of the options popup, cycling
// through named choices. Selected, left and right step one choice per push
// (wrapping at both ends); a click on the current choice steps too, and a
// tap (with isEnablePopdown) opens a pop-down list of every choice,
// drawn in the popup's pop-down layer above the panels. Each change raises
// OnChangedValue with the new index; the setting's setup component
// (SelectorSetupBase) writes it back. Unscaled time throughout.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace ui::options_screens {

using SelectorChangedValueEvent = engine::Event<int>;

class OptionsSelectorController : public engine::ui::Selectable {
    SPROUT_COMPONENT(OptionsSelectorController)
public:
    // --- settings ---
    std::vector<std::string> options;  // the choices' labels
    bool shakesOnSelection = false;
    float animTime = 0.5f;
    engine::tween::Ease animEase = engine::tween::Ease::OutBack;
    engine::Vec3 animScale{1, 1, 1};
    engine::Color selectedColor = engine::Color::White();
    engine::Color deselectedColor = engine::Color::White();
    engine::Color arrowHiddenColor = engine::Color::White();
    float powerSelectedValue = 1.1f;
    engine::tween::Ease colorEase = engine::tween::Ease::OutQuad;
    float lerpSpeed = 8;
    float arrowAmp = 4;
    float arrowFreq = 4;
    float slideOffset = 12;
    engine::tween::Ease slideEase = engine::tween::Ease::OutQuad;
    float defaultShakeAmount = 4;
    float shakeDecay = 0.9f;
    audio::fmod::FMODAudio selectAudio, pressAudio;
    engine::Ref<engine::ui::Text> text;           // the setting's label
    engine::Ref<engine::ui::Text> selectionText;  // the current choice
    engine::Ref<engine::ui::Button> selectionButton;  // a click on the current choice
    std::vector<engine::Ref<engine::ui::Image>> arrowImages;
    engine::Ref<engine::GameObject> popdownList;  // the list's folder (under the choice text)
    engine::Ref<engine::GameObject> popdownRow;   // the row template: a Button with a Text below it and a "Marker"
    bool isEnablePopdown = false;

    // --- state ---
    SelectorChangedValueEvent OnChangedValue;
    engine::Ref<engine::GameObject> heightOptionFolder;
    bool ticked = false;
    int selection = 0;
    bool selected = false;
    float arrowEffect = 0;
    float shakeAmount = 0;
    bool isClickButton = false;
    bool hidden = false;  // nothing to choose: the popup leaves it out

    void SetOptions(std::vector<std::string> labels);
    const std::vector<std::string>& GetOptions() const { return options; }
    void SetSelection(int index);
    void Initialize(engine::GameObject* layer) { heightOptionFolder = layer; }
    // Hides the control for good (e.g. a screen with no display modes).
    void SetHidden(bool value);
    void ClickButtonChange();
    // One step as a push of the stick would make: +1 right, -1 left.
    void Step(int direction);
    bool PopdownShown() const { return !rows_.empty(); }
    void ShowPopdown();
    void HidePopdown();
    void ChooseRow(int choice);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<OptionsSelectorController>& t);

private:
    void Close(bool instant);
    void ShowChoice();

    std::vector<std::string> lowerOptions_;
    int shownChoice_ = -1;  // the choice the text shows, so an idle frame writes nothing
    std::vector<engine::Ref<engine::GameObject>> rows_;
    std::vector<engine::Vec2> arrowBase_;
    engine::Vec2 labelBase_{}, choiceBase_{};
    bool shaking_ = false;
};

}  // namespace ui::options_screens
