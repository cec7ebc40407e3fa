/*
 * Places a document on the ground and removes it once it has been taken. Start finds the sprite,
 * lets Setup decide whether the object stays, and only then creates the marker that calls Pickup.
 * removed_ is shared by Setup and Pickup, so an object already marked for destruction can't be
 * picked up.
 */
#include "world/props/document_overworld_controller.h"

#include "core/base/seam.h"
#include "core/seams/ui_documents.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "player/progress/player_manager.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(DocumentOverworldController, engine::Component)

void DocumentOverworldController::Start() {
    if (!spriteRenderer.Get()) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>();
    // On false the object is being destroyed, so no marker is made for it.
    if (!Setup(documentObject)) return;
    interactionController =
        player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Pickup(); }, "document on the ground");
}

bool DocumentOverworldController::Setup(const player::progress::DocumentObject* document) {
    documentObject = document;
    // A document without an overworld sprite keeps the sprite already on the renderer.
    if (auto* sr = spriteRenderer.Get(); sr && document && document->OverworldSprite) sr->sprite = document->OverworldSprite;
    auto* progress = player::progress::PlayerManager::Instance();
    // With no PlayerManager the document counts as untorn and stays.
    const bool ripped = document && progress && progress->GetDocumentRipped(document);
    if (!document || (ripped && !alwaysSpawn)) {
        removed_ = true;
        engine::GameObject::Destroy(gameObject());
        return false;
    }
    return true;
}

void DocumentOverworldController::Pickup() {
    if (removed_ || !documentObject || !NoPopupOpen()) return;
    auto* popups = core::base::Seam<core::seams::DocumentPopups>::Get();
    // If the popup doesn't open, the document stays on the ground with its marker, and the player
    // can try again.
    if (!popups || !popups->OpenDocument(documentPopupPrefab, documentObject, true)) return;
    removed_ = true;
    player::character::RemoveInteractionMarker(interactionController);
    engine::GameObject::Destroy(gameObject());
}

}  // namespace world::props
