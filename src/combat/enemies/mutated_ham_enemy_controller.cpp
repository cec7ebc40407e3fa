/*
 * Names itself to the connected player as the confusing object on each update, then runs the
 * ordinary chaser update.
 */
#include "combat/enemies/mutated_ham_enemy_controller.h"

#include "player/character/player_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(MutatedHamEnemyController, ChaserEnemyBase)

void MutatedHamEnemyController::Update() {
    if (auto* player = player::character::PlayerController::Connected()) player->SetObjectConfusingPlayer(gameObject());
    ChaserEnemyBase::Update();
}

}  // namespace combat::enemies
