/*
 * Flies on a single impulse and deals its damage on contact. The order of calls matters: aiming
 * and SetEliteValues come before Fire, which reads the rotation and force once and starts the
 * lifetime timer. OnTriggerEnter2D then handles destroyables, its own side, living things and
 * solid walls in that order. Die is the shared end for walls and the timer, with fired_ and dying_
 * keeping each stage from running twice.
 */
#include "combat/hazards/projectile_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/life_base.h"
#include "core/seams/player_character.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(ProjectileController, engine::Component)

void ProjectileController::Describe(engine::TypeBuilder<ProjectileController>& t) {
    t.Field("force", &ProjectileController::force)
        .Field("damage", &ProjectileController::damage)
        .Field("knockback", &ProjectileController::knockback)
        .Field("shakeAmount", &ProjectileController::shakeAmount)
        .Field("destroyOnCollision", &ProjectileController::destroyOnCollision)
        .Field("fireOnStart", &ProjectileController::fireOnStart)
        .Field("lifetime", &ProjectileController::lifetime)
        .Field("playerAimOffset", &ProjectileController::playerAimOffset)
        .Field("poofPrefab", &ProjectileController::poofPrefab)
        .Field("spriteRenderer", &ProjectileController::spriteRenderer)
        .Field("poisonous", &ProjectileController::poisonous)
        .Method("Fire", &ProjectileController::Fire)
        .Method("Die", &ProjectileController::Die);
}

void ProjectileController::Awake() {
    // Fire needs this body for its push. Fired before Awake, the projectile would count as fired
    // but get no impulse.
    body_ = GetComponent<engine::physics::Rigidbody2D>();
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
}

void ProjectileController::Start() {
    if (fireOnStart) Fire();
}

void ProjectileController::Update() {
    // Age starts with Fire, as the lifetime timer does, so GetLifeRatio keeps in step with the
    // timer even when the shot waits before launch.
    if (fired_) age_ += engine::Time::deltaTime();
}

void ProjectileController::Fire() {
    if (fired_) return;
    fired_ = true;
    if (auto* body = body_.Get()) {
        // The direction is the local x axis at this moment; turning the projectile afterwards does
        // not steer it.
        const engine::Vec3 right = transform().Right();
        body->AddForce(engine::Vec2{right.x, right.y} * force, engine::physics::ForceMode2D::Impulse);
    }
    Invoke([this] { Die(); }, lifetime, "Die");
}

void ProjectileController::Die() {
    // A solid wall and the lifetime may both end it in one frame: one poof.
    if (dying_) return;
    dying_ = true;
    if (poofPrefab) engine::Instantiate(poofPrefab, transform().Position());
    engine::GameObject::Destroy(gameObject());
}

void ProjectileController::OnTriggerEnter2D(engine::physics::Collider& other) {
    // A contact that arrives after Die has run must not deal damage.
    if (dying_) return;
    engine::GameObject* target = OwnerOf(other);
    auto* destroyable = other.gameObject()->GetComponent<DestroyableController>();
    if (!destroyable && target) destroyable = target->GetComponent<DestroyableController>();
    // This comes before the side test below, so a destroyable with the projectile's own tag is
    // still hit.
    if (destroyable) destroyable->Hit(false, damage);
    // A projectile never hurts its own side, nor dies on it.
    if (target && target->CompareTag(gameObject()->tag())) return;
    if (life::LifeBase* life = LifeOf(other)) {
        const engine::Vec2 away = Towards(transform().Position().xy(), life->transform().Position().xy());
        // Poison and camera shake depend on TakeDamage returning true, so a hit that is turned
        // down causes neither.
        if (life->TakeDamage(gameObject()->tag(), damage, away * knockback, true, true)) {
            if (poisonous && life->gameObject()->CompareTag("Player"))
                if (auto* poisonable = core::base::FindOn<core::seams::Poisonable>(life->gameObject()))
                    poisonable->Poison();
            ShakeCamera(shakeAmount);
        }
    }
    // Trigger colliders let the projectile pass on, even after it has hurt someone. A solid one
    // ends it, unless it shares the projectile's tag and has already returned above.
    if (!other.isTrigger() && destroyOnCollision) Die();
}

// Measures degrees counterclockwise from up: (0, 1) gives 0 and (-1, 0) gives 90. For (1, 0) atan2
// yields -90, which the added 360 turns into 270.
float ProjectileController::VectorToAngle(engine::Vec2 d) {
    constexpr float kDegrees = 57.29577951308232f;
    float angle = std::atan2(-d.x, d.y) * kDegrees;
    if (d.x > 0) angle += 360;
    return angle;
}

void ProjectileController::AimAt(engine::Vec3 targetPosition) {
    // A target to the right gives 270 + 90 = 360, which leaves the local x axis pointing right. A
    // target on the same spot gives a zero vector, for which atan2 yields 0, so the projectile
    // points straight up.
    const engine::Vec2 d = Towards(transform().Position().xy(), targetPosition.xy());
    engine::Vec3 euler = transform().EulerAngles();
    // The angle measures from up; the local x axis lies a quarter turn on.
    euler.z = VectorToAngle(d) + 90;
    transform().SetEulerAngles(euler);
}

void ProjectileController::AimAtPlayer(const engine::GameObject* player) {
    if (!player) return;
    AimAt(player->transform().Position() + playerAimOffset);
}

// Scales the current values instead of setting them, so a second call compounds damage, size and
// force. The tint needs spriteRenderer, which Awake looks up if it is not already set.
void ProjectileController::SetEliteValues(float m, engine::Color tint, float s, float f, bool poison) {
    // Rounding up keeps a fractional bonus from being lost: a damage of 5 with an m of 1.5 gives
    // 7.5 and becomes 8.
    damage = static_cast<int>(std::ceil(static_cast<float>(damage) * m));
    if (auto* sprite = spriteRenderer.Get()) sprite->color = tint;
    transform().SetLocalScale(transform().LocalScale() * s);
    force *= f;
    poisonous = poison;
}

float ProjectileController::GetLifeRatio() const {
    static bool logged = false;
    // Before Fire age_ is 0 and so is the ratio. The static flag is shared by all projectiles, so
    // a bad lifetime is logged once in total.
    return std::clamp(SafeRatio(age_, lifetime, "ProjectileController lifetime", logged), 0.0f, 1.0f);
}

void ProjectileController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(damage);
    hasher.AddInt(fired_ ? 1 : 0);
}

}  // namespace combat::hazards
