/*
 * Ends a popup by one route only: LosePopup for the manager's current one, otherwise, also without
 * a manager, destroying its whole game object.
 */
#include "ui/messages/pop_in.h"

#include "core/hub/game_manager.h"
#include "core/popups/popup_base.h"

namespace ui::messages {

void EndPopup(engine::Component* popup) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetCurrentPopup() == popup) {
        game->LosePopup();
    } else {
        engine::GameObject::Destroy(popup->gameObject());
    }
}

}  // namespace ui::messages
