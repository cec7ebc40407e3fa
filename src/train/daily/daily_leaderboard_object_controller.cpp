/*
 * Ties the station's board to its popup: Start either destroys the object or gives it a marker
 * whose callback is Look, and Look has the game manager create the popup.
 */
#include "train/daily/daily_leaderboard_object_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "train/daily/daily_facts.h"

namespace train::daily {

SPROUT_REGISTER_COMPONENT(DailyLeaderboardObjectController, engine::Component)

void DailyLeaderboardObjectController::Start() {
    if (!DayInformationDownloaded()) {
        // Returning here matters: the code below would otherwise attach a marker to an object that
        // is being removed.
        engine::GameObject::Destroy(gameObject());
        return;
    }
    interactionController =
        player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Look(); }, "leaderboard object");
}

void DailyLeaderboardObjectController::Look() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && !game->GetCurrentPopup()) game->CreatePopup(popupPrefab, nullptr, nullptr, false);
}

}  // namespace train::daily
