#pragma once
// WaterController: the short-lived hit area of a water or acid spray. Its
// collider goes away after colliderActiveTime; meanwhile an acid spray hurts
// the enemies it enters.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace combat::life {

class WaterController : public engine::Component {
    SPROUT_COMPONENT(WaterController)
public:
    float colliderActiveTime = 0.125f;
    bool acid = false;
    int damage = 4;
    float knockback = 16;

    void Awake() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<WaterController>& t) {
        t.Field("colliderActiveTime", &WaterController::colliderActiveTime)
            .Field("acid", &WaterController::acid)
            .Field("damage", &WaterController::damage)
            .Field("knockback", &WaterController::knockback);
    }

private:
    void RemoveCollider();
};

}  // namespace combat::life
