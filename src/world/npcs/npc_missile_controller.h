#pragma once
// NPCMissileController: a launched NPC flying at the boss. It keeps the
// camera on itself, waits for a boss to be connected, homes in on it and
// blows up next to it for `damage` points (tag "Missile").
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/scene/template.h"

namespace combat::life {
class LifeBase;
}

namespace world::npcs {

class NPCMissileController : public engine::Component {
    SPROUT_COMPONENT(NPCMissileController)
public:
    float speed = 8;
    float explosionDistance = 0.125f;
    int damage = 1;
    const engine::Template* explosionPrefab = nullptr;
    engine::Ref<combat::life::LifeBase> target;  // found at run time

    void Update() override;
    // The z rotation in degrees that points the missile along `d` (a unit vector or zero).
    static float Heading(engine::Vec2 d);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<NPCMissileController>& t) {
        t.Field("speed", &NPCMissileController::speed)
            .Field("explosionDistance", &NPCMissileController::explosionDistance)
            .Field("damage", &NPCMissileController::damage)
            .Field("explosionPrefab", &NPCMissileController::explosionPrefab);
    }

private:
    bool exploded_ = false;
};

}  // namespace world::npcs
