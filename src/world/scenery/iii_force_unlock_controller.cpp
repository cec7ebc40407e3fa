/*
 * Polls the player manager each frame and destroys its own game object once the unlock condition
 * reads true; removed_ keeps a further Update from asking for that twice.
 */
#include "world/scenery/iii_force_unlock_controller.h"

#include "engine/object/game_object.h"
#include "player/progress/player_manager.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(iiiForceUnlockController, engine::Component)

void iiiForceUnlockController::Update() {
    if (removed_) return;
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    if (!progress || !progress->GetPercentageIIIForceUnlock()) return;
    removed_ = true;
    engine::GameObject::Destroy(gameObject());
}

}  // namespace world::scenery
