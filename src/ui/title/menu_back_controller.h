#pragma once
// MenuBackController: on a panel, the device's back input returns to
// menuStateToGoTo. Not in the frame the panel was shown: with a pad the
// button that opened the panel also counts as back, and would close it again.
#include <cstdint>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "ui/title/menu_panel.h"

namespace ui::title {

class MenuController;

class MenuBackController : public engine::Component {
    SPROUT_COMPONENT(MenuBackController)
public:
    audio::fmod::FMODAudio backAudio;
    MenuState menuStateToGoTo = MenuState::Menu;
    engine::Ref<MenuController> menuController;

    void OnEnable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<MenuBackController>& t) {
        t.Field("backAudio", &MenuBackController::backAudio)
            .Field("menuStateToGoTo", &MenuBackController::menuStateToGoTo)
            .Field("menuController", &MenuBackController::menuController);
    }

private:
    std::uint64_t shownFrame_ = 0;
};

}  // namespace ui::title
