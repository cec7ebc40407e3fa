/*
 * Sets the HUD's alpha to 0 or 1 every frame from two questions: whether the popup spawner has a
 * current popup, and whether the connected player is knocked. No state is kept between frames, so
 * the HUD comes back on the first update where neither holds.
 */
#include "ui/hud/game_interface_controller.h"

#include "core/popups/popup_spawner_controller.h"
#include "core/seams/core_popups.h"
#include "engine/ui/canvas_group.h"
#include "player/character/player_controller.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(GameInterfaceController, engine::Component)

void GameInterfaceController::Describe(engine::TypeBuilder<GameInterfaceController>& t) {
    t.Field("popupSpawnerController", &GameInterfaceController::popupSpawnerController)
        .Field("canvasGroup", &GameInterfaceController::canvasGroup);
}

void GameInterfaceController::Update() {
    auto* group = canvasGroup.Get();
    if (!group) return;
    // Its canvas's spawner when set, else the one the game manager forwards to.
    const core::seams::PopupSpawner* spawner = popupSpawnerController.Get();
    if (!spawner) spawner = core::base::Seam<core::seams::PopupSpawner>::Get();
    const player::character::PlayerController* player = player::character::PlayerController::Connected();
    // A missing spawner or player counts as no reason to hide.
    const bool hidden = (spawner && spawner->GetCurrentPopup()) || (player && player->GetKnocked());
    group->alpha = hidden ? 0.0f : 1.0f;
}

}  // namespace ui::hud
