#include "world/props/container_controller.h"

#include "core/hub/game_manager.h"
#include "core/seams/ui_documents.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/runtime/state_hash.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(ContainerController, engine::Component)

using player::character::InteractionController;

bool ContainerController::DocumentUnripped() const {
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    return documentObject && progress && !progress->GetDocumentRipped(documentObject);
}

bool ContainerController::HasSomethingToGive() const {
    return (itemObject && itemObject->CanSpawn()) || DocumentUnripped();
}

void ContainerController::Start() {
    if (!HasSomethingToGive()) {
        opened_ = true;
        return;
    }
    if (!interactionPrefab) {
        diagnostics::logging::DebugPlus::Log("container \"" + gameObject()->Path() + "\" has no interaction template",
                                    diagnostics::logging::LogTypeGame::Gameplay);
        return;
    }
    engine::GameObject* marker = engine::Instantiate(interactionPrefab, gameObject());
    auto* bubble = marker ? marker->GetComponent<InteractionController>() : nullptr;
    if (!bubble) {
        diagnostics::logging::DebugPlus::Log("container \"" + gameObject()->Path() + "\": the interaction template has no InteractionController",
                                    diagnostics::logging::LogTypeGame::Gameplay);
        if (marker) engine::GameObject::Destroy(marker);
        return;
    }
    interactionController = bubble;
    bubble->Setup(interactionOffset);
    bubble->OnInteract.AddListener([this] { Open(); }, this);
}

void ContainerController::Open() {
    // The bubble is removed at the end of the frame; a second press meanwhile gives nothing.
    if (opened_) return;
    opened_ = true;
    openAudio.Play();
    if (itemObject && itemObject->CanSpawn()) {
        if (auto* player = player::character::PlayerController::Connected()) {
            player->PickupItem(itemObject, true);
        } else if (auto* progress = player::progress::PlayerManager::Instance()) {
            // No player character (a bare scene): the item still reaches the inventories.
            progress->InventoryAddItem(itemObject);
            itemObject->Pickup();
        }
    } else if (DocumentUnripped()) {
        core::hub::GameManager* game = core::hub::GameManager::Instance();
        if (!(game && game->GetCurrentPopup()))
            if (auto* popups = core::base::Seam<core::seams::DocumentPopups>::Get())
                popups->OpenDocument(documentPopupPrefab, documentObject, true);
    }
    if (auto* bubble = interactionController.Get()) {
        bubble->Close(true);
        engine::GameObject::Destroy(bubble->gameObject());
    }
    interactionController = nullptr;
}

void ContainerController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(opened_); }

}  // namespace world::props
