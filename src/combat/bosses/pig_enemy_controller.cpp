/*
 * Shows or hides the optional crown once at start, after the charging base has started, by the
 * boss flag.
 */
#include "combat/bosses/pig_enemy_controller.h"

#include "engine/object/game_object.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(PigEnemyController, ChargingEnemyBase)

void PigEnemyController::Start() {
    ChargingEnemyBase::Start();
    if (engine::GameObject* crown = crownObject.Get()) crown->SetActive(boss);
}

}  // namespace combat::bosses
