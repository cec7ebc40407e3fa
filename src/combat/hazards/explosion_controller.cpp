/*
 * Two timers set in Start shape the blast: one switches the trigger collider off, the other
 * destroys the object. While the trigger is on, OnTriggerEnter2D passes damage to the living thing
 * or destroyable behind the collider that entered. Update only adds up age_, which GetLifeRatio
 * reads and neither timer depends on.
 */
#include "combat/hazards/explosion_controller.h"

#include <algorithm>

#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/life_base.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/time/time.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(ExplosionController, engine::Component)

void ExplosionController::Describe(engine::TypeBuilder<ExplosionController>& t) {
    t.Field("hitTime", &ExplosionController::hitTime)
        .Field("lifeTime", &ExplosionController::lifeTime)
        .Field("damage", &ExplosionController::damage)
        .Field("knockback", &ExplosionController::knockback)
        .Field("shakeAmount", &ExplosionController::shakeAmount)
        .Field("explosionAudio", &ExplosionController::explosionAudio)
        .Field("col2D", &ExplosionController::col2D)
        .Method("DisableHitArea", &ExplosionController::DisableHitArea)
        .Method("Die", &ExplosionController::Die);
}

void ExplosionController::Start() {
    if (!col2D) col2D = GetComponent<engine::physics::Collider>();
    Invoke([this] { DisableHitArea(); }, hitTime, "DisableHitArea");
    Invoke([this] { Die(); }, lifeTime, "Die");
    if (!explosionAudio.IsEmpty(false)) explosionAudio.Play();
    ShakeCamera(shakeAmount);
}

void ExplosionController::Update() { age_ += engine::Time::deltaTime(); }

void ExplosionController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::physics::Collider* own = col2D.Get();
    // A contact that arrives after DisableHitArea has run must hurt nothing. With no collider
    // found at all, the hit still goes through.
    if (own && !own->enabled()) return;
    engine::GameObject* target = OwnerOf(other);
    if (life::LifeBase* life = LifeOf(other)) {
        // The push points from the blast's centre to the victim. When both share a position it is
        // zero, but the damage is still passed on.
        const engine::Vec2 away = Towards(transform().Position().xy(), life->transform().Position().xy());
        life->TakeDamage("Explosion", damage, away * knockback, true, true);
    }
    // A breakable thing may hang on a child collider of its own or be the body itself.
    auto* destroyable = other.gameObject()->GetComponent<DestroyableController>();
    if (!destroyable && target) destroyable = target->GetComponent<DestroyableController>();
    if (destroyable) destroyable->Hit(true, damage);
}

void ExplosionController::DisableHitArea() {
    if (auto* collider = col2D.Get()) collider->SetEnabled(false);
}

void ExplosionController::Die() { engine::GameObject::Destroy(gameObject()); }

float ExplosionController::GetLifeRatio() const {
    static bool logged = false;
    // With a lifeTime of 2 and an age_ of 0.5 this gives 0.25. The static flag is shared by all
    // explosions, so a bad lifeTime is logged once, not once per blast.
    return std::clamp(SafeRatio(age_, lifeTime, "ExplosionController lifeTime", logged), 0.0f, 1.0f);
}

}  // namespace combat::hazards
