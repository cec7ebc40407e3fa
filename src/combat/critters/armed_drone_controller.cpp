/*
 * Moves the drone between following the player, waiting to strike and dashing. FixedUpdate picks
 * targetedEnemy; Update reads it through GetTarget, counts readyTimer down and calls Dash when it
 * runs out. While dashing is set, Update animates the picture and watches the speed, and does no
 * following or counting. Dash switches the collider on, and either DisableCollider or the end of
 * the dash switches it off again.
 */
#include "combat/critters/armed_drone_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/critters/critter_motion.h"
#include "combat/hazards/hazard_hits.h"
#include "core/seams/core_maps.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(ArmedDroneController, engine::Component)

void ArmedDroneController::Describe(engine::TypeBuilder<ArmedDroneController>& t) {
    // targetedEnemy, playerController, dashing and readyTimer are left out of this list: they are
    // run-time state, filled in by FixedUpdate, SetFollowTarget, Dash and Awake.
    t.Field("aggroRadius", &ArmedDroneController::aggroRadius)
        .Field("aggroLayer", &ArmedDroneController::aggroLayer)
        .Field("dashForce", &ArmedDroneController::dashForce)
        .Field("regainDashMagnitude", &ArmedDroneController::regainDashMagnitude)
        .Field("speed", &ArmedDroneController::speed)
        .Field("minDistanceFromPlayer", &ArmedDroneController::minDistanceFromPlayer)
        .Field("disabledTint", &ArmedDroneController::disabledTint)
        .Field("readyTime", &ArmedDroneController::readyTime)
        .Field("targetAquiredSquash", &ArmedDroneController::targetAquiredSquash)
        .Field("verticalOffset", &ArmedDroneController::verticalOffset)
        .Field("floatAmp", &ArmedDroneController::floatAmp)
        .Field("floatFreq", &ArmedDroneController::floatFreq)
        .Field("pivotAmount", &ArmedDroneController::pivotAmount)
        .Field("pivotMaxSpeed", &ArmedDroneController::pivotMaxSpeed)
        .Field("targetingAudio", &ArmedDroneController::targetingAudio)
        .Field("dynamicSpriteController", &ArmedDroneController::dynamicSpriteController)
        .Field("rb2D", &ArmedDroneController::rb2D)
        .Field("col2D", &ArmedDroneController::col2D)
        .Method("DisableCollider", &ArmedDroneController::DisableCollider);
}

void ArmedDroneController::Awake() {
    if (!rb2D) rb2D = GetComponent<engine::physics::Rigidbody2D>();
    if (!col2D) col2D = GetComponent<engine::physics::Collider>();
    if (!dynamicSpriteController)
        dynamicSpriteController = gameObject()->GetComponentInChildren<player::progress::DynamicSpriteController>(true);
    if (auto* c = col2D.Get()) c->SetEnabled(false);
    // The first dash has to wait the full readyTime too.
    readyTimer = readyTime;
    hits_.reserve(16);
}

// Both loops ask through here, so Update ignores a target from the moment it dies, even before
// FixedUpdate has looked for another.
life::EnemyBase* ArmedDroneController::GetTarget() const {
    life::EnemyBase* target = targetedEnemy.Get();
    return target && !target->GetDead() ? target : nullptr;
}

void ArmedDroneController::SetTint(engine::Color tint) {
    if (auto* feedback = dynamicSpriteController.Get()) feedback->SetTint(tint);
}

void ArmedDroneController::Update() {
    engine::physics::Rigidbody2D* body = rb2D.Get();
    const engine::Vec2 velocity = body ? body->velocity() : engine::Vec2{};
    if (auto* feedback = dynamicSpriteController.Get()) {
        engine::Transform& picture = feedback->transform();
        FloatPicture(picture, verticalOffset, floatAmp, floatFreq);
        // Sideways speed as a share of pivotMaxSpeed, held to -1..1; a maximum of zero means no
        // tilt rather than a division by zero. With the defaults, velocity.x = 1 gives 0.5 and an
        // angle of -7.5 degrees, while following at 8 is held to 1 and gives -15.
        const float tilt = pivotMaxSpeed > 0 ? std::clamp(velocity.x / pivotMaxSpeed, -1.0f, 1.0f) : 0.0f;
        picture.SetLocalEulerAngles({0, 0, -tilt * pivotAmount});
    }

    if (dashing) {
        // A dash ends by speed, not by time or by a hit. White clears the disabledTint that
        // DisableCollider may have left.
        if (velocity.Length() <= regainDashMagnitude) {
            dashing = false;
            if (auto* c = col2D.Get()) c->SetEnabled(false);
            SetTint(engine::Color::White());
        }
        return;
    }
    const life::EnemyBase* target = GetTarget();
    // No target, or a scene still loading: follow the player. readyTimer keeps its value here, so
    // the countdown is paused, not restarted.
    if (!target || core::seams::IsSceneLoading()) {
        const engine::GameObject* player = playerController.Get();
        if (!player || !body) return;
        const engine::Vec2 at = transform().Position().xy();
        const engine::Vec2 to = player->transform().Position().xy();
        // Inside minDistanceFromPlayer the velocity is left as it is, not set to zero.
        if ((to - at).Length() > minDistanceFromPlayer) body->SetVelocity(hazards::Towards(at, to) * speed);
        return;
    }
    // With readyTime 0.5 and frames of 0.02 s this takes about 25 updates.
    readyTimer -= engine::Time::deltaTime();
    if (readyTimer <= 0) Dash(*target);
}

// The direction is taken once, at the start, so the dash does not steer after an enemy that moves.
// The impulse comes on top of the velocity the drone already has. Resetting readyTimer here makes
// the next dash wait in full.
void ArmedDroneController::Dash(const life::EnemyBase& target) {
    dashing = true;
    if (auto* c = col2D.Get()) c->SetEnabled(true);
    if (auto* body = rb2D.Get()) {
        const engine::Vec2 towards = hazards::Towards(transform().Position().xy(), target.transform().Position().xy());
        body->AddForce(towards * dashForce, engine::physics::ForceMode2D::Impulse);
    }
    SetTint(engine::Color::White());
    if (auto* feedback = dynamicSpriteController.Get()) feedback->Squash(targetAquiredSquash);
    readyTimer = readyTime;
}

void ArmedDroneController::FixedUpdate() {
    // A living target is kept, however far away it gets; a new search starts only once it is dead
    // or gone.
    if (GetTarget()) return;
    targetedEnemy = nullptr;
    hits_.clear();
    // A cast of zero length, so in effect a test of what overlaps the circle around the drone.
    engine::physics::Physics2D::CircleCastAll(transform().Position().xy(), aggroRadius, {0, 0}, hits_, 0, aggroLayer);
    for (const engine::physics::RaycastHit2D& hit : hits_) {
        // The body's object comes first, so a collider on a child still leads to the enemy that
        // owns it.
        engine::GameObject* object = hit.rigidbody ? hit.rigidbody->gameObject() : hit.gameObject();
        if (!object || !object->CompareTag("Enemy")) continue;
        auto* enemy = object->GetComponent<life::EnemyBase>();
        if (!enemy || enemy->GetDead()) continue;
        targetedEnemy = enemy;
        if (auto* feedback = dynamicSpriteController.Get()) feedback->Stretch(targetAquiredSquash);
        if (!targetingAudio.IsEmpty(false)) targetingAudio.Play();
        // The first living enemy in the order of the hits wins, which need not be the nearest.
        break;
    }
}

// Leaves dashing set: the drone flies on, tinted, until Update finds it slow enough.
void ArmedDroneController::DisableCollider() {
    if (auto* c = col2D.Get()) c->SetEnabled(false);
    SetTint(disabledTint);
}

void ArmedDroneController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(dashing ? 1 : 0);
    hasher.AddFloat(readyTimer);
}

}  // namespace combat::critters
