/*
 * Runs the title panel each frame: it fades the hint along a sine wave, then looks for a button
 * press that moves the menu controller to its Menu state. The hint comes before the early return,
 * so it keeps pulsing when no press is accepted.
 */
#include "ui/title/title_menu_controller.h"

#include <cmath>

#include "core/seams/core_maps.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"
#include "ui/title/menu_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(TitleMenuController, engine::Component)

void TitleMenuController::Describe(engine::TypeBuilder<TitleMenuController>& t) {
    t.Field("pressAnyButtonFreq", &TitleMenuController::pressAnyButtonFreq)
        .Field("startAudio", &TitleMenuController::startAudio)
        .Field("pressAnyButtonCanvasGroup", &TitleMenuController::pressAnyButtonCanvasGroup)
        .Field("menuController", &TitleMenuController::menuController);
}

void TitleMenuController::Update() {
    // Maps the sine from -1..1 to an alpha of 0..1. At time 0 alpha is 0.5; at frequency 4 a pulse
    // takes 2 * pi / 4, about 1.57 s.
    if (auto* hint = pressAnyButtonCanvasGroup.Get()) hint->alpha = (std::sin(time * pressAnyButtonFreq) + 1) * 0.5f;
    time += engine::Time::deltaTime();
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (!devices || !devices->AnyButtonDown() || core::seams::IsSceneLoading()) return;
    if (MenuController* menu = menuController.Get()) {
        menu->SwapState(MenuState::Menu);
        startAudio.Play();
    }
}

}  // namespace ui::title
