/*
 * Ties a burning thing to its flame object. SetOnFire spawns the flame as a child and hands it
 * this component, and burn damage arrives through DealDamage, which passes it to the LifeBase and
 * to a fire-hittable component on the same object. Both receivers are looked up on demand and
 * cached.
 */
#include "combat/life/flammable_controller.h"

#include "combat/life/life_base.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/player_crops.h"
#include "engine/base/log.h"
#include "player/progress/item_object.h"

namespace combat::life {

SPROUT_REGISTER_COMPONENT(FlammableController, engine::Component)

void FlammableController::Awake() { FindOwners(); }

// Also run lazily: a component added by code wakes before the ones added after it.
void FlammableController::FindOwners() const {
    // A miss is not remembered, so each call searches again until the component has been added.
    if (!life_) life_ = GetComponent<LifeBase>();
    if (destroyableComponent_) return;
    for (const auto& c : gameObject()->components())
        if (auto* d = dynamic_cast<core::seams::FireHittable*>(c.get())) {
            // The component reference guards the raw interface pointer beside it, which must not
            // be used once the component is gone.
            destroyableComponent_ = c.get();
            destroyable_ = d;
            break;
        }
}

LifeBase* FlammableController::GetLifeBase() const {
    if (!life_) FindOwners();
    return life_.Get();
}

bool FlammableController::HasFlame() const {
    engine::GameObject* flame = flameObject_.Get();
    // A flame already being destroyed counts as gone, so the owner can be lit again at once.
    return flame && !flame->IsDestroying();
}

void FlammableController::SetOnFire() {
    if (HasFlame()) return;
    if (LifeBase* life = GetLifeBase(); life && life->GetDead()) return;
    if (!flameCropPrefab) return;
    engine::GameObject* object = engine::Instantiate(flameCropPrefab, gameObject());
    if (!object) return;
    object->transform().SetLocalPosition({offset.x, offset.y, 0});
    flameObject_ = object;
    flame_ = core::base::FindOn<core::seams::Flame>(object);
    if (flame_)
        flame_->SetupFlame(this, offset, false);
    else
        engine::log::Warning("FlammableController: the flame template '" + flameCropPrefab->name() +
                             "' has no flame component");
}

void FlammableController::PutOutFire() {
    if (engine::GameObject* flame = flameObject_.Get()) engine::GameObject::Destroy(flame);
    flameObject_.Reset();
    // This pointer does not track the flame's lifetime, so it is cleared together with the
    // reference.
    flame_ = nullptr;
}

bool FlammableController::IsOnFire() const { return HasFlame() && flame_ && flame_->IsLit(); }

bool FlammableController::IsImmune() const { return immuneItemObject && !immuneItemObject->CanSpawn(); }

bool FlammableController::DealDamage(int damage, float /*stunTime*/) {
    if (IsImmune()) return false;
    FindOwners();
    if (LifeBase* life = life_.Get()) life->TakeDamage("Fire", damage, {}, false, true);
    if (destroyableComponent_ && destroyable_) destroyable_->TakeFireHit(damage);
    // True means not immune; the owner's TakeDamage may still have refused the hit.
    return true;
}

}  // namespace combat::life
