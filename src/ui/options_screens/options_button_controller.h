#pragma once
// OptionsButtonController: a plain button of the options popup (opens a
// panel, runs an action). Selected, its label pops from animScale back to 1
// and takes selectedColor; pressed (click or submit) it plays pressAudio and
// raises OnPressed. Unscaled time throughout.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "input/devices/options_button_look.h"

namespace engine::ui {
class Text;
}

namespace ui::options_screens {

class OptionsButtonController : public engine::ui::Button, public input::devices::OptionsButtonLook {
    SPROUT_COMPONENT(OptionsButtonController)
public:
    float animTime = 0.5f;
    engine::tween::Ease animEase = engine::tween::Ease::OutBack;
    engine::Vec3 animScale{1, 1, 1};
    engine::Color selectedColor = engine::Color::White();
    engine::Color deselectedColor = engine::Color::White();
    engine::tween::Ease colorEase = engine::tween::Ease::OutQuad;
    audio::fmod::FMODAudio selectAudio, pressAudio;
    engine::Ref<engine::ui::Text> text;
    engine::EventList OnPressed;
    float currentStartTime = 0;

    void Awake() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Press() override;

    // OptionsButtonLook
    engine::Color GetSelectedColor() const override { return selectedColor; }
    void SetSelectedColor(engine::Color color) override { selectedColor = color; }
    engine::Color GetDeselectedColor() const override { return deselectedColor; }
    void RefreshLook() override;

    static void Describe(engine::TypeBuilder<OptionsButtonController>& t);
};

}  // namespace ui::options_screens
