#pragma once
// What the props share: the interaction bubble each one puts beside itself
// (made from its template, placed at an offset, its presses forwarded) and
// handing an item to the player with the get-item card.
#include <functional>
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace player::character {
class InteractionController;
}
namespace player::progress {
class ItemObject;
}

namespace world::props {

// Creates the bubble as a child of `self`'s object at `offset` and calls
// `onInteract` on its presses (for as long as `self` lives); null (logged,
// naming `what`) when the template is missing or is no bubble.
player::character::InteractionController* CreateMarker(engine::Component* self, const engine::Template* prefab,
                                                       engine::Vec3 offset, std::function<void()> onInteract,
                                                       std::string_view what);
// Closes and removes the bubble (if any) and forgets it.
void RemoveMarker(engine::Ref<player::character::InteractionController>& marker);

// The player picks the item up with the get-item card; without a player
// character (a bare scene) it still reaches the inventories.
void GiveItem(const player::progress::ItemObject* item);

// True when no popup is up.
bool NoPopupOpen();

// Sets the save flag `key` to true (written with the next save); an empty
// key is refused.
void SetSaveFlag(std::string_view key);

}  // namespace world::props
