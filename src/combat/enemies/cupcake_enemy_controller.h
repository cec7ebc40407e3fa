#pragma once
// The cupcake: a chaser that lost its cherry. With a forced drop it wears
// the lost cherry (and drops it; once the cherry is owned the cupcake is
// gone for good); without one it wears a rotten cherry that throws a
// pulling hand.
#include "combat/enemies/walker_enemy_base.h"
#include "player/progress/item_object.h"

namespace combat::enemies {

class CupcakeEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(CupcakeEnemyController)
public:
    const player::progress::ItemObject* cherryItemObject = nullptr;
    engine::Ref<engine::GameObject> rootTransform;
    engine::Ref<engine::GameObject> lostCherryObject;
    engine::Ref<engine::GameObject> rottenCherryObject;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<CupcakeEnemyController>& t) {
        t.Field("cherryItemObject", &CupcakeEnemyController::cherryItemObject)
            .Field("rootTransform", &CupcakeEnemyController::rootTransform)
            .Field("lostCherryObject", &CupcakeEnemyController::lostCherryObject)
            .Field("rottenCherryObject", &CupcakeEnemyController::rottenCherryObject);
    }

private:
    int runningId_ = -2;
};

}  // namespace combat::enemies
