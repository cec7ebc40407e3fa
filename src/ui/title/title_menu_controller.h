#pragma once
// TitleMenuController: the title panel. Its press-any-button hint pulses,
// and any button (outside a scene change) opens the main menu.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class CanvasGroup;
}

namespace ui::title {

class MenuController;

class TitleMenuController : public engine::Component {
    SPROUT_COMPONENT(TitleMenuController)
public:
    float pressAnyButtonFreq = 4;
    audio::fmod::FMODAudio startAudio;
    engine::Ref<engine::ui::CanvasGroup> pressAnyButtonCanvasGroup;
    engine::Ref<MenuController> menuController;
    float time = 0;

    void OnEnable() override { time = 0; }
    void Update() override;

    static void Describe(engine::TypeBuilder<TitleMenuController>& t);
};

}  // namespace ui::title
