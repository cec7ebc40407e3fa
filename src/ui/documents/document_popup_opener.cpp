/*
 * Opens document popups through the game manager, for callers of the static Open and for those
 * that come through the seam, which is connected from Awake until OnDestroy. OpenDocument only
 * fills in the default template before handing over to Open.
 */
#include "ui/documents/document_popup_opener.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"
#include "ui/documents/document_popup_controller.h"

namespace ui::documents {

SPROUT_REGISTER_COMPONENT(DocumentPopupOpener, engine::Component)

void DocumentPopupOpener::Awake() { core::base::Seam<core::seams::DocumentPopups>::Connect(this); }

void DocumentPopupOpener::OnDestroy() { core::base::Seam<core::seams::DocumentPopups>::Disconnect(this); }

bool DocumentPopupOpener::OpenDocument(const engine::Template* prefab,
                                       const player::progress::DocumentObject* document, bool displayBackdrop) {
    return Open(prefab ? prefab : documentPopupPrefab, document, displayBackdrop);
}

bool DocumentPopupOpener::Open(const engine::Template* prefab, const player::progress::DocumentObject* document,
                               bool displayBackdrop) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Nothing may be up yet: the new popup is read back below as the manager's current one.
    if (!document || !game || game->GetCurrentPopup()) return false;
    if (!game->CreatePopup(prefab, {}, {}, false)) return false;
    auto* popup = dynamic_cast<DocumentPopupController*>(game->GetCurrentPopup());
    if (!popup) {
        diagnostics::logging::DebugPlus::Log(
            "document: template \"" + (prefab ? prefab->name() : std::string("(none)")) + "\" is not a document popup",
            diagnostics::logging::LogTypeGame::Gameplay);
        // The wrong kind of popup has already been created by now, so it is taken down again
        // before reporting failure.
        game->LosePopup();
        return false;
    }
    popup->Setup(document, displayBackdrop);
    return true;
}

}  // namespace ui::documents
