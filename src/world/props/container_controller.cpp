/*
 * Lets a container be emptied once. Start decides whether there is anything to give and, if so,
 * creates a marker whose callback is Open. Open hands over the item or shows the document, then
 * removes the marker. opened_ is set on both paths, so it also means "was already empty on load".
 */
#include "world/props/container_controller.h"

#include "core/seams/ui_documents.h"
#include "engine/runtime/state_hash.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "player/progress/player_manager.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(ContainerController, engine::Component)

bool ContainerController::DocumentUnripped() const {
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    // Without a document or a PlayerManager there is nothing to offer.
    return documentObject && progress && !progress->GetDocumentRipped(documentObject);
}

bool ContainerController::HasSomethingToGive() const {
    // Either one is enough to earn a marker.
    return (itemObject && itemObject->CanSpawn()) || DocumentUnripped();
}

void ContainerController::Start() {
    if (!HasSomethingToGive()) {
        opened_ = true;
        return;
    }
    interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Open(); }, "container");
}

void ContainerController::Open() {
    // The bubble is removed at the end of the frame; a second press meanwhile gives nothing.
    if (opened_) return;
    opened_ = true;
    openAudio.Play();
    // Asked again because the item may have stopped being spawnable since Start. The item comes
    // first: if both are available, only the item is given and the document isn't opened.
    if (itemObject && itemObject->CanSpawn()) {
        GiveItem(itemObject);
    } else if (DocumentUnripped() && NoPopupOpen()) {
        if (auto* popups = core::base::Seam<core::seams::DocumentPopups>::Get())
            popups->OpenDocument(documentPopupPrefab, documentObject, true);
    }
    player::character::RemoveInteractionMarker(interactionController);
}

void ContainerController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(opened_); }

}  // namespace world::props
