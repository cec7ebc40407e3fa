/*
 * For a collider that stays inside, OnTriggerStay2D finds the life behind it, lets it through or
 * drops it according to hurtsPlayer, then deals the damage and runs onHit.
 */
#include "combat/hazards/hurt_zone_controller.h"

#include "combat/hazards/hazard_hits.h"
#include "combat/life/enemy_base.h"
#include "combat/life/life_base.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(HurtZoneController, engine::Component)

void HurtZoneController::OnTriggerStay2D(engine::physics::Collider& other) {
    if (!enabled()) return;
    life::LifeBase* life = LifeOf(other);
    if (!life) return;
    engine::GameObject* object = life->gameObject();
    if (hurtsPlayer) {
        // The tag alone is not enough: the life must also be the one ConnectedPlayer returns, so
        // another object tagged Player is left alone.
        if (!object->CompareTag("Player") || life != ConnectedPlayer()) return;
    } else {
        if (object->CompareTag("Player") || !dynamic_cast<life::EnemyBase*>(life)) return;
    }
    const engine::Vec2 away = Towards(transform().Position().xy(), object->transform().Position().xy());
    life->TakeDamage("Hurt Zone", damage, away * knockback, true, true);
    onHit.Invoke();
}

}  // namespace combat::hazards
