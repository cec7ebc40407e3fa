/*
 * Passes a scene event on to the game manager's pause; without a manager nothing happens.
 */
#include "core/hub/set_pause_game.h"

#include "core/hub/game_manager.h"

namespace core::hub {

SPROUT_REGISTER_COMPONENT(SetPauseGame, engine::Component)

void SetPauseGame::Pause() {
    if (GameManager* manager = GameManager::Instance()) manager->Pause(true);
}

}  // namespace core::hub
