#pragma once
// What the props share beside the interaction bubble
// (player/character/interaction_marker.h): handing an item to the player with
// the get-item card, and asking whether a popup is up.

namespace player::progress {
class ItemObject;
}

namespace world::props {

// The player picks the item up with the get-item card; without a player
// character (a bare scene) it still reaches the inventories.
void GiveItem(const player::progress::ItemObject* item);

// True when no popup is up.
bool NoPopupOpen();

}  // namespace world::props
