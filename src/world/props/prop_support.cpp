/*
 * Hands items to the player and reports whether a popup is up, looking up the current player and
 * managers on each call.
 */
#include "world/props/prop_support.h"

#include "core/hub/game_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"

namespace world::props {

void GiveItem(const player::progress::ItemObject* item) {
    if (!item) return;
    if (auto* player = player::character::PlayerController::Connected()) {
        player->PickupItem(item, true);
    } else if (auto* progress = player::progress::PlayerManager::Instance()) {
        progress->InventoryAddItem(item);
        item->Pickup();
    }
}

bool NoPopupOpen() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Without a GameManager there can be no current popup, so the answer is true.
    return !(game && game->GetCurrentPopup());
}

}  // namespace world::props
