#pragma once
// HurtZoneController: an area that hurts whoever stands in it, every physics
// step (the victim's hit-stun spaces the hits). It hurts either the player
// (hurtsPlayer) or enemies, never both; onHit runs after each hit attempt.
#include "engine/object/component.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"

namespace combat::hazards {

class HurtZoneController : public engine::Component {
    SPROUT_COMPONENT(HurtZoneController)
public:
    int damage = 8;
    float knockback = 0;
    bool hurtsPlayer = true;
    engine::EventList onHit;

    void Setup(int newDamage, float newKnockback) {
        damage = newDamage;
        knockback = newKnockback;
    }
    engine::EventList& GetOnHit() { return onHit; }

    void OnTriggerStay2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<HurtZoneController>& t) {
        t.Field("damage", &HurtZoneController::damage)
            .Field("knockback", &HurtZoneController::knockback)
            .Field("hurtsPlayer", &HurtZoneController::hurtsPlayer)
            .Field("onHit", &HurtZoneController::onHit);
    }
};

}  // namespace combat::hazards
