#include "world/quests/mission_board_controller.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"

namespace world::quests {

SPROUT_REGISTER_COMPONENT(MissionBoardController, engine::Component)

void MissionBoardController::Start() {
    engine::GameObject* marker = interactionPrefab ? engine::Instantiate(interactionPrefab, gameObject()) : nullptr;
    auto* bubble = marker ? marker->GetComponent<player::character::InteractionController>() : nullptr;
    if (!bubble) {
        diagnostics::logging::DebugPlus::Log("mission board \"" + gameObject()->Path() + "\" has no usable interaction template",
                                             diagnostics::logging::LogTypeGame::Gameplay);
        if (marker) engine::GameObject::Destroy(marker);
        return;
    }
    interactionController = bubble;
    bubble->OnInteract.AddListener([this] { Look(); }, this);
    bubble->Setup(interactionOffset);
}

void MissionBoardController::Look() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && !game->GetCurrentPopup()) game->CreatePopup(missionBoardPopupPrefab, nullptr, nullptr, false);
}

}  // namespace world::quests
