/*
 * Hurts and pushes away the enemies that enter an acid spray, for as long as the spray has its
 * collider. Awake schedules RemoveCollider, which takes away the collider and leaves the object
 * alone.
 */
#include "combat/life/water_controller.h"

#include "combat/life/life_base.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "ui/options/options_manager.h"

namespace combat::life {

SPROUT_REGISTER_COMPONENT(WaterController, engine::Component)

void WaterController::Awake() { Invoke([this] { RemoveCollider(); }, colliderActiveTime, "RemoveCollider"); }

void WaterController::RemoveCollider() {
    if (auto* collider = GetComponent<engine::physics::Collider>()) engine::GameObject::Destroy(collider);
}

void WaterController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (!acid) return;
    auto* own = GetComponent<engine::physics::Collider>();
    // A collider already marked for destruction no longer hurts, even if an entry still arrives.
    if (!own || own->IsDestroying()) return;
    engine::GameObject* object = other.gameObject();
    LifeBase* life = object ? object->GetComponent<LifeBase>() : nullptr;
    // The collider may sit on a child of the living thing. object moves along with life, so the
    // tag and position below belong to the object that carries the LifeBase.
    if (!life && other.attachedRigidbody()) {
        object = other.attachedRigidbody()->gameObject();
        life = object->GetComponent<LifeBase>();
    }
    if (!life || !object->CompareTag("Enemy")) return;
    const ui::options::OptionsManager* opts = ui::options::OptionsManager::Instance();
    const int modifier = opts ? opts->GetDamageModifier() : 1;
    engine::Vec2 delta = object->transform().Position().xy() - transform().Position().xy();
    const float length = delta.Length();
    // At almost the same position there is no direction to normalise; the hit then lands without a
    // push.
    engine::Vec2 direction = length < 0.00001f ? engine::Vec2{} : delta * (1.0f / length);
    life->TakeDamage("Player", damage * modifier, direction * knockback, true, true);
}

}  // namespace combat::life
