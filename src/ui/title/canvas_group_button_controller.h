#pragma once
// CanvasGroupButtonController: a button that shows selection by its canvas
// group's alpha (full when selected, deselectedAlpha otherwise; touch and
// mouse players without a pad see every button at full strength).
#include "audio/fmod/fmod_audio.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"

namespace engine::ui {
class CanvasGroup;
}

namespace ui::title {

class CanvasGroupButtonController : public engine::ui::Button {
    SPROUT_COMPONENT(CanvasGroupButtonController)
public:
    float deselectedAlpha = 0.5f;
    float animTime = 0.5f;
    engine::tween::Ease animEase = engine::tween::Ease::OutQuad;
    audio::fmod::FMODAudio selectAudio, pressAudio;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::EventList OnPressed;

    void Awake() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Press() override;

    static void Describe(engine::TypeBuilder<CanvasGroupButtonController>& t);

private:
    void FadeTo(float alpha, bool instant);
};

}  // namespace ui::title
