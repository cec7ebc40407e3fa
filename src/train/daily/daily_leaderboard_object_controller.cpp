#include "train/daily/daily_leaderboard_object_controller.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "train/daily/daily_facts.h"

namespace train::daily {

SPROUT_REGISTER_COMPONENT(DailyLeaderboardObjectController, engine::Component)

void DailyLeaderboardObjectController::Start() {
    if (!DayInformationDownloaded()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    engine::GameObject* marker = interactionPrefab ? engine::Instantiate(interactionPrefab, gameObject()) : nullptr;
    auto* bubble = marker ? marker->GetComponent<player::character::InteractionController>() : nullptr;
    if (!bubble) {
        diagnostics::logging::DebugPlus::Log(
            "leaderboard object \"" + gameObject()->Path() + "\" has no usable interaction template",
            diagnostics::logging::LogTypeGame::Gameplay);
        if (marker) engine::GameObject::Destroy(marker);
        return;
    }
    interactionController = bubble;
    bubble->OnInteract.AddListener([this] { Look(); }, this);
    bubble->Setup(interactionOffset);
}

void DailyLeaderboardObjectController::Look() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && !game->GetCurrentPopup()) game->CreatePopup(popupPrefab, nullptr, nullptr, false);
}

}  // namespace train::daily
