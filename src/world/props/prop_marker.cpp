/*
 * Holds helpers that props call to make and remove an interaction bubble, hand over an item, set a
 * save flag and ask about popups. CreateMarker and RemoveMarker form a pair: the caller keeps the
 * returned bubble in a Ref and passes that Ref back for removal. The others keep no state and look
 * up the player, the managers or the save store on each call.
 */
#include "world/props/prop_marker.h"

#include <string>

#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"

namespace world::props {

using player::character::InteractionController;

InteractionController* CreateMarker(engine::Component* self, const engine::Template* prefab, engine::Vec3 offset,
                                    std::function<void()> onInteract, std::string_view what) {
    engine::GameObject* owner = self->gameObject();
    // Captures by reference, which is fine because it is called only inside this function.
    auto complain = [&](const char* problem) {
        diagnostics::logging::DebugPlus::Log(std::string(what) + " \"" + owner->Path() + "\": " + problem,
                                             diagnostics::logging::LogTypeGame::Gameplay);
    };
    if (!prefab) {
        complain("has no interaction template");
        return nullptr;
    }
    engine::GameObject* marker = engine::Instantiate(prefab, owner);
    auto* bubble = marker ? marker->GetComponent<InteractionController>() : nullptr;
    if (!bubble) {
        complain("the interaction template has no InteractionController");
        // Without this, a wrongly built template would leave a useless child object under the
        // owner.
        if (marker) engine::GameObject::Destroy(marker);
        return nullptr;
    }
    bubble->Setup(offset);
    // Passing self ties the listener to the prop, whose members the callback usually reaches.
    bubble->OnInteract.AddListener(std::move(onInteract), self);
    return bubble;
}

void RemoveMarker(engine::Ref<InteractionController>& marker) {
    if (auto* bubble = marker.Get()) {
        bubble->Close(true);
        engine::GameObject::Destroy(bubble->gameObject());
    }
    // The parameter is a reference, so this clears the caller's own field and a later null check
    // there sees no marker.
    marker = nullptr;
}

void GiveItem(const player::progress::ItemObject* item) {
    if (!item) return;
    if (auto* player = player::character::PlayerController::Connected()) {
        player->PickupItem(item, true);
    } else if (auto* progress = player::progress::PlayerManager::Instance()) {
        // Without a connected player, the inventory entry and the item's own Pickup have to be
        // done here as two steps.
        progress->InventoryAddItem(item);
        item->Pickup();
    }
}

void SetSaveFlag(std::string_view key) {
    if (key.empty()) return;
    // With no save store registered the request is dropped silently.
    if (auto* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(key, true, false);
}

bool NoPopupOpen() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    return !(game && game->GetCurrentPopup());
}

}  // namespace world::props
