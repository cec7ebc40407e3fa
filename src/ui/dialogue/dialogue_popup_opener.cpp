/*
 * Lets other modules open a dialogue popup through a seam that is connected while this component
 * lives. Both entry points end in the static Open, which creates the popup through GameManager,
 * checks its type and passes the dialogue to Setup.
 */
#include "ui/dialogue/dialogue_popup_opener.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/scene/template.h"
#include "ui/dialogue/dialogue.h"
#include "ui/dialogue/dialogue_popup_controller.h"

namespace ui::dialogue {

SPROUT_REGISTER_COMPONENT(DialoguePopupOpener, engine::Component)

void DialoguePopupOpener::Awake() { core::base::Seam<core::seams::DialoguePopups>::Connect(this); }

// Takes this object out of the seam, so callers do not reach a destroyed component.
void DialoguePopupOpener::OnDestroy() { core::base::Seam<core::seams::DialoguePopups>::Disconnect(this); }

bool DialoguePopupOpener::OpenDialogue(const engine::Template* prefab, const std::string& dialogue,
                                       const std::string& name, const engine::render::Sprite* portrait,
                                       const engine::render::Sprite* pattern, bool big) {
    // Only the index is filled in; the other fields of the dialogue keep their defaults.
    Dialogue d;
    d.Index = dialogue;
    return Open(prefab, d, name, portrait, pattern, big);
}

bool DialoguePopupOpener::Open(const engine::Template* prefab, const Dialogue& dialogue, const std::string& name,
                               const engine::render::Sprite* portrait, const engine::render::Sprite* pattern,
                               bool big) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // An open popup is left alone, and the caller gets false.
    if (!game || game->GetCurrentPopup()) return false;
    if (!game->CreatePopup(prefab, {}, {}, false)) return false;
    auto* popup = dynamic_cast<DialoguePopupController*>(game->GetCurrentPopup());
    if (!popup) {
        diagnostics::logging::DebugPlus::Log(
            "dialogue: template \"" + (prefab ? prefab->name() : std::string("(none)")) + "\" is not a dialogue popup",
            diagnostics::logging::LogTypeGame::Gameplay);
        // The popup already exists at this point; if it stayed current, the test above would
        // refuse later dialogues.
        game->LosePopup();
        return false;
    }
    popup->Setup(dialogue, name, portrait, pattern, big);
    return true;
}

}  // namespace ui::dialogue
