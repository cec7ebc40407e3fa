/*
 * Drives a boss through intro, run and trip attacks that share input, aim and two timers. Update
 * clears input, refreshes the aim and counts the trip timer, and it enters the base step, where
 * attacks run, only once that timer has fallen to its threshold. AttackRun either writes input or
 * counts a wind-up that ends in UseTool; AttackTrip pushes the body along aim and cancels any
 * wind-up. FixedUpdate feeds input to Move. A hit that deals damage zeroes the trip timer, and the
 * following Update then closes the trip.
 */
#include "combat/bosses/dark_gorbel_boy_enemy_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/bosses/tool_boss_steps.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/flammable_controller.h"
#include "core/hub/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_COMPONENT(DarkGorbelBoyEnemyController, life::EnemyBase)

void DarkGorbelBoyEnemyController::Describe(engine::TypeBuilder<DarkGorbelBoyEnemyController>& t) {
    using C = DarkGorbelBoyEnemyController;
    t.Field("toolDistance", &C::toolDistance)
        .Field("toolDelayTime", &C::toolDelayTime)
        .Field("tripForce", &C::tripForce)
        .Field("tripCooldown", &C::tripCooldown)
        .Field("tripTimerAllowMovementMin", &C::tripTimerAllowMovementMin)
        .Field("tripSquashAmount", &C::tripSquashAmount)
        .Field("achievementShadowBeat", &C::achievementShadowBeat)
        .Field("introDialogue", &C::introDialogue)
        .Field("musicOverrideAudio", &C::musicOverrideAudio)
        .Field("useToolAudio", &C::useToolAudio)
        .Field("tripAudio", &C::tripAudio)
        .Field("root", &C::root)
        .Field("trailRenderer", &C::trailRenderer)
        .Method("AttackIntro", &C::AttackIntro)
        .Method("AttackRun", &C::AttackRun)
        .Method("AttackTrip", &C::AttackTrip)
        .Method("ResetTrail", &C::ResetTrail);
}

void DarkGorbelBoyEnemyController::Start() {
    EnemyBase::Start();
    if (audio::fmod::FMODManager* fmod = audio::fmod::FMODManager::Instance()) fmod->StopMusic(true);
    musicOverrideAudio.PlayMusic();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->ConnectIIICatObject(gameObject());
    if (engine::render::TrailRenderer* trail = trailRenderer.Get()) trail->emitting = false;
}

bool DarkGorbelBoyEnemyController::WithinToolDistance() const { return WithinToolReach(*this, toolDistance); }

void DarkGorbelBoyEnemyController::SetTripping(bool value) {
    // The flag is kept apart from the animator, so the trip logic works even when the animator or
    // its parameter is absent.
    tripping_ = value;
    if (engine::anim::Animator* animator = GetAnimator()) {
        if (trippingId_ == -2) trippingId_ = animator->FindParameter("Tripping");
        if (trippingId_ >= 0) animator->SetBool(trippingId_, value);
    }
}

void DarkGorbelBoyEnemyController::Update() {
    input = {};
    const LifeBase* player = GetPlayerController();
    // The aim freezes during a wind-up, a swing and a trip, so each goes where the player stood
    // when it began, and a player who moves aside can dodge it.
    if (player && !stunned && !dead && !stopAiming && !UsingTool() && !tripping_)
        aim = Vec3(hazards::Towards(transform().Position().xy(), player->transform().Position().xy()));
    if (tripTimer > 0) {
        tripTimer -= engine::Time::deltaTime();
        if (life::FlammableController* fire = flammable_.Get()) fire->PutOutFire();
    }
    // The trip ends at the threshold, not at zero. With tripCooldown 1 and a threshold of 0.4 it
    // lasts about 0.6 seconds; the remaining 0.4 still counts down while other attacks run, and
    // AttackTrip refuses to start until it is used up.
    if (tripTimer <= tripTimerAllowMovementMin) {
        if (tripping_) {
            SetTripping(false);
            if (engine::render::TrailRenderer* trail = trailRenderer.Get()) trail->emitting = false;
            if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(tripSquashAmount);
            Cooldown();
        }
        // No attack starts while a trip is on.
        EnemyBase::Update();
        // The base step can end in this object's destruction, so the animator and facing are then
        // left untouched.
        if (IsDestroying()) return;
    }
    if (engine::anim::Animator* animator = GetAnimator()) {
        if (runningId_ == -2) runningId_ = animator->FindParameter("Running");
        if (runningId_ >= 0) animator->SetBool(runningId_, input.xy().SqrLength() > 0);
    }
    FaceAim(*this, root.Get(), aim.x);
}

void DarkGorbelBoyEnemyController::FixedUpdate() {
    LifeBase::FixedUpdate();
    Move(input.xy(), 1);
}

void DarkGorbelBoyEnemyController::AttackIntro() {
    // The first call shows the dialogue and returns; later calls wait until no popup is open
    // before Introduced. An empty dialogue just costs that one call.
    if (!introductionDialogueSaid) {
        introductionDialogueSaid = true;
        if (!introDialogue.empty()) CreateDialoguePopup(introDialogue);
        return;
    }
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || !game->GetCurrentPopup()) Introduced();
}

void DarkGorbelBoyEnemyController::AttackRun() {
    stunResistant = true;
    // The timer test keeps a wind-up going after the player steps out of reach. Input stays zero
    // meanwhile, so the body does not run while winding up.
    if (WithinToolDistance() || toolDelayTimer > 0) {
        if (toolDelayTimer <= 0) {
            toolDelayTimer = toolDelayTime;
            stopAiming = true;
        }
        // The call that starts the wind-up also counts: with toolDelayTime 1 and frames of 0.25
        // the swing comes on the fourth call.
        toolDelayTimer -= engine::Time::deltaTime();
        if (toolDelayTimer <= 0) {
            toolDelayTimer = 0;
            UseTool(aim.xy());
            useToolAudio.Play();
            stopAiming = false;
            Cooldown();
            stunResistant = false;
        }
        return;
    }
    if (const LifeBase* player = GetPlayerController())
        input = Vec3(hazards::Towards(transform().Position().xy(), player->transform().Position().xy()));
}

void DarkGorbelBoyEnemyController::AttackTrip() {
    // Also refuses during the tail of the timer after a trip has ended, which makes the timer a
    // cooldown as well.
    if (tripTimer > 0) return;
    tripTimer = tripCooldown;
    SetTripping(true);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(tripSquashAmount);
    if (engine::physics::Rigidbody2D* body = rb2d_.Get())
        body->AddForce(aim.xy() * tripForce, engine::physics::ForceMode2D::Force);
    if (engine::render::TrailRenderer* trail = trailRenderer.Get()) trail->emitting = true;
    tripAudio.Play();
    NukeTool();
    // Without these resets a wind-up cut short by the trip would resume in the next AttackRun from
    // its leftover time, and the aim would stay frozen until that swing.
    toolDelayTimer = 0;
    stopAiming = false;
    if (life::FlammableController* fire = flammable_.Get()) fire->PutOutFire();
}

void DarkGorbelBoyEnemyController::ResetTrail() {
    if (engine::render::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
}

bool DarkGorbelBoyEnemyController::TakeDamage(const std::string& tag, int amount, Vec2 knockback, bool hitstun,
                                              bool /*canKill*/) {
    // The twin can always be finished off, whatever the hit asked; a hit ends a trip.
    const bool dealt = EnemyBase::TakeDamage(tag, amount, knockback, hitstun, true);
    // Zero also removes the rest of the cooldown, so a new trip may start at once. A hit that
    // deals nothing leaves the trip running.
    if (dealt) tripTimer = 0;
    return dealt;
}

void DarkGorbelBoyEnemyController::Die() {
    // Read before the base call, which may change it, so that a repeated Die on a dead body does
    // not unlock the achievement again.
    const bool wasDead = dead;
    EnemyBase::Die();
    if (wasDead) return;
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->UnlockAchievement(achievementShadowBeat);
}

void DarkGorbelBoyEnemyController::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddFloat(tripTimer);
    hasher.AddFloat(toolDelayTimer);
    // Each flag has its own bit, so the sum stays unambiguous: a frozen aim after the intro
    // dialogue gives 2 + 4 = 6.
    hasher.AddInt((tripping_ ? 1 : 0) | (stopAiming ? 2 : 0) | (introductionDialogueSaid ? 4 : 0));
}

}  // namespace combat::bosses
