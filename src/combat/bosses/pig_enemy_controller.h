#pragma once
// PigEnemyController: a charger and nothing more; it wears its crown exactly
// when it is a boss.
#include "combat/bosses/charging_enemy_base.h"

namespace combat::bosses {

class PigEnemyController : public ChargingEnemyBase {
    SPROUT_COMPONENT(PigEnemyController)
public:
    engine::Ref<engine::GameObject> crownObject;

    void Start() override;

    static void Describe(engine::TypeBuilder<PigEnemyController>& t) {
        t.Field("crownObject", &PigEnemyController::crownObject);
    }
};

}  // namespace combat::bosses
