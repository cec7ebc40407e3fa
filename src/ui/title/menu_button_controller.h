#pragma once
// MenuButtonController: a title-menu button whose label slides aside while
// it is selected (a pointer entering it selects it). Pressing it, by click or
// submit, plays its sound and raises OnPressed.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"

namespace ui::title {

class MenuButtonController : public engine::ui::Button {
    SPROUT_COMPONENT(MenuButtonController)
public:
    engine::Vec2 selectedOffset{0, 0};
    float animationTime = 0.5f;
    engine::tween::Ease animationEase = engine::tween::Ease::OutBack;
    audio::fmod::FMODAudio selectAudio, pressAudio;
    engine::Ref<engine::GameObject> text;  // the label's box
    engine::EventList OnPressed;
    engine::Vec2 textAnchoredPosition{0, 0};

    void Awake() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Press() override;

    static void Describe(engine::TypeBuilder<MenuButtonController>& t);

private:
    void SlideTo(engine::Vec2 to, bool instant);
};

}  // namespace ui::title
