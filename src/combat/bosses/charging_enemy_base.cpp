/*
 * Runs a charge as a chain of timers shared by the frame step, the attack and the collision
 * callback. AttackCharge starts the focus and, once the focus timer has run out, writes rageAim
 * into input on each call. ChargeStep counts the focus and stagger timers and sets the facing,
 * while OnCollisionStay2D turns a wall contact into the stagger. Update clears input before the
 * base step, so the body is driven only in frames where something writes it again; FixedUpdate
 * passes it to Move.
 */
#include "combat/bosses/charging_enemy_base.h"

#include <algorithm>

#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/hazard_hits.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/crops/bomb_crop_controller.h"

namespace combat::bosses {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_COMPONENT(ChargingEnemyBase, life::EnemyBase)

void ChargingEnemyBase::Describe(engine::TypeBuilder<ChargingEnemyBase>& t) {
    t.Field("rageTime", &ChargingEnemyBase::rageTime)
        .Field("confusedTime", &ChargingEnemyBase::confusedTime)
        .Field("wallHitShakeAmount", &ChargingEnemyBase::wallHitShakeAmount)
        .Field("runningAimCorrectionAmount", &ChargingEnemyBase::runningAimCorrectionAmount)
        .Field("runningStartupTime", &ChargingEnemyBase::runningStartupTime)
        .Field("chargeAudio", &ChargingEnemyBase::chargeAudio)
        .Field("focusAudio", &ChargingEnemyBase::focusAudio)
        .Field("hitWallAudio", &ChargingEnemyBase::hitWallAudio)
        .Field("thudAudio", &ChargingEnemyBase::thudAudio)
        .Field("rootTransform", &ChargingEnemyBase::rootTransform)
        .Method("AttackCharge", &ChargingEnemyBase::AttackCharge);
}

void ChargingEnemyBase::SetBool(int& id, const char* name, bool value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    // An id of -2 means not looked up yet. The result is kept, so a parameter that was not found
    // is not searched for again and later calls do nothing.
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetBool(id, value);
}

void ChargingEnemyBase::SetTrigger(int& id, const char* name) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetTrigger(id);
}

void ChargingEnemyBase::Shake(float amount) const { hazards::ShakeCamera(amount); }

Vec2 ChargingEnemyBase::DirectionTo(Vec3 target) const {
    return hazards::Towards(transform().Position().xy(), target.xy());
}

Vec2 ChargingEnemyBase::DirectionToPlayer() const {
    const life::LifeBase* player = GetPlayerController();
    return player ? DirectionTo(player->transform().Position()) : Vec2{};
}

void ChargingEnemyBase::AttackCharge() {
    // The first call only opens the focus. raging stays true through focus, charge and stagger, so
    // this branch cannot run again until ChargeStep clears it.
    if (!raging) {
        SetBool(confusedId_, "Confused", false);
        focusAudio.Play();
        raging = true;
        rageTimer = rageTime;
        SetBool(ragingId_, "Raging", true);
        return;
    }
    if (confusedTimer > 0 || rageTimer > 0) return;
    SetBool(runningId_, "Running", true);
    stunResistant = true;
    const float dt = engine::Time::deltaTime();
    // Counts down only while charging. From 0.125 with frames of 0.05 it goes 0.075, 0.025,
    // -0.025, so wall contacts count after the third charging call.
    runningStartupTimer -= dt;
    // Closes a share of the gap to the player's direction: an amount of 1 and a frame of 0.02
    // close 2 percent, turning an x of 1 towards -1 into 0.96. The clamp stops a long frame from
    // overshooting.
    const float t = std::clamp(runningAimCorrectionAmount * dt, 0.0f, 1.0f);
    rageAim = rageAim + (DirectionToPlayer() - rageAim) * t;
    input = Vec3(rageAim);
}

void ChargingEnemyBase::Update() {
    input = {};
    BaseStep();
    ChargeStep();
}

void ChargingEnemyBase::ChargeStep() {
    // An aim straight up or down gives 0 and keeps the previous facing.
    const float sign = rageAim.x > 0 ? 1.0f : rageAim.x < 0 ? -1.0f : 0.0f;
    if (sign != 0) {
        if (engine::render::SpriteRenderer* sprite = GetSpriteRenderer()) sprite->flipX = sign < 0;
        if (engine::GameObject* root = rootTransform.Get()) root->transform().SetLocalScale({sign, 1, 1});
    }
    const float dt = engine::Time::deltaTime();
    if (confusedTimer > 0) {
        confusedTimer -= dt;
        stunResistant = false;
        if (confusedTimer <= 0) {
            SetBool(confusedId_, "Confused", false);
            // Clearing raging lets the next AttackCharge begin a new focus.
            raging = false;
            Cooldown();
        }
    } else if (rageTimer > 0) {
        // The aim follows the player fully during the focus; its last value is the line on which
        // the charge starts.
        rageAim = DirectionToPlayer();
        rageTimer -= dt;
        if (rageTimer <= 0) {
            chargeAudio.Play();
            runningStartupTimer = runningStartupTime;
        }
    }
}

void ChargingEnemyBase::FixedUpdate() {
    LifeBase::FixedUpdate();
    Move(input.xy(), 1);
}

void ChargingEnemyBase::OnCollisionStay2D(const engine::physics::Collision& collision) {
    LifeBase::OnCollisionStay2D(collision);
    // Contacts count only in a charge past its start-up. The confusedTimer test matters because
    // this callback repeats while the body rests against the wall, and each repeat would otherwise
    // restart the stagger.
    if (!raging || rageTimer > 0 || runningStartupTimer > 0 || confusedTimer > 0 || stunned) return;
    engine::GameObject* other = collision.gameObject();
    if (!other) return;
    bool keepCharging = false;
    auto* destroyable = other->GetComponent<hazards::DestroyableController>();
    if (!destroyable && collision.collider) destroyable = collision.collider->GetComponent<hazards::DestroyableController>();
    // A boss also smashes scenery that otherwise needs an explosion; for other enemies that
    // scenery acts as a wall and ends the charge.
    if (destroyable && !destroyable->GetDestroyed() && (boss || !destroyable->onlyExplosionDamage)) {
        destroyable->Destroy();
        keepCharging = true;
    }
    if (!keepCharging && boss && other->GetComponent<player::crops::BombCropController>()) keepCharging = true;
    hitWallAudio.Play();
    if (keepCharging) return;
    thudAudio.Play();
    SetBool(ragingId_, "Raging", false);
    SetBool(runningId_, "Running", false);
    SetBool(confusedId_, "Confused", true);
    // raging is left set, so AttackCharge waits on this timer instead of starting a new focus
    // during the stagger.
    confusedTimer = confusedTime;
    Shake(wallHitShakeAmount * transform().LocalScale().x);
}

void ChargingEnemyBase::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddInt(raging ? 1 : 0);
    hasher.AddFloat(rageAim.x);
    hasher.AddFloat(rageAim.y);
    hasher.AddFloat(rageTimer);
    hasher.AddFloat(confusedTimer);
}

}  // namespace combat::bosses
