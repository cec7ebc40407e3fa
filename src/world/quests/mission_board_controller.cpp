/*
 * Start attaches an interaction marker whose callback is Look, and Look asks the game manager to
 * create the popup.
 */
#include "world/quests/mission_board_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"

namespace world::quests {

SPROUT_REGISTER_COMPONENT(MissionBoardController, engine::Component)

void MissionBoardController::Start() {
    interactionController =
        player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Look(); }, "mission board");
}

void MissionBoardController::Look() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // With no game manager or with another popup up, the request is dropped, not queued, so the
    // player has to interact again.
    if (game && !game->GetCurrentPopup()) game->CreatePopup(missionBoardPopupPrefab, nullptr, nullptr, false);
}

}  // namespace world::quests
