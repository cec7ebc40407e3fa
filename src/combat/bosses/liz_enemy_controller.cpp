/*
 * Drives an enemy whose attacks are exposed by name in Describe. Each Update clears input, takes a
 * fresh aim at the player and runs the base update; AttackChase turns that aim into input, which
 * FixedUpdate passes to Move. The vomit attack only sets off an animation, whose events call Vomit
 * and EndAttack. Both hand attacks go through GrowHand, which instantiates and sets up the hand,
 * and then HandSpawnEffects, which charges her for it.
 */
#include "combat/bosses/liz_enemy_controller.h"

#include "combat/bosses/hand_base.h"
#include "combat/bosses/pull_hand_controller.h"
#include "combat/bosses/tool_boss_steps.h"
#include "combat/hazards/hazard_hits.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

using engine::Vec3;

SPROUT_REGISTER_COMPONENT(LizEnemyController, life::EnemyBase)

void LizEnemyController::Describe(engine::TypeBuilder<LizEnemyController>& t) {
    using C = LizEnemyController;
    t.Field("chaseTime", &C::chaseTime)
        .Field("pullAmount", &C::pullAmount)
        .Field("handScreenshake", &C::handScreenshake)
        .Field("handKnockback", &C::handKnockback)
        .Field("vomitStretch", &C::vomitStretch)
        .Field("vomitScreenshake", &C::vomitScreenshake)
        .Field("vomitParticleSystem", &C::vomitParticleSystem)
        .Field("vomitPrefab", &C::vomitPrefab)
        .Field("root", &C::root)
        .Field("armRoot", &C::armRoot)
        .Field("pullHandPrefab", &C::pullHandPrefab)
        .Field("fistHandPrefab", &C::fistHandPrefab)
        .Field("gutsParticleSystem", &C::gutsParticleSystem)
        .Field("toolDistance", &C::toolDistance)
        .Field("attackAudio", &C::attackAudio)
        .Field("mutateAudio", &C::mutateAudio)
        .Field("vomitAudio", &C::vomitAudio)
        .Field("footstepAudio", &C::footstepAudio)
        .Method("AttackChase", &C::AttackChase)
        .Method("AttackVomit", &C::AttackVomit)
        .Method("AttackPull", &C::AttackPull)
        .Method("AttackFist", &C::AttackFist)
        .Method("Vomit", &C::Vomit)
        .Method("EndAttack", &C::EndAttack)
        .Method("Footstep", &C::Footstep);
}

void LizEnemyController::Start() {
    EnemyBase::Start();
    // Keeps the particles silent until Vomit plays them.
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->StopAndClear();
}

bool LizEnemyController::WithinToolDistance() const { return WithinToolReach(*this, toolDistance); }

void LizEnemyController::Update() {
    // Movement lasts only as long as AttackChase keeps asking for it; without this reset she would
    // go on walking after the chase ended.
    input = {};
    aim = {};
    // Aim stays zero without a player, or while she is stunned or dead.
    if (const LifeBase* player = GetPlayerController(); player && !stunned && !dead)
        aim = Vec3(hazards::Towards(transform().Position().xy(), player->transform().Position().xy()));
    EnemyBase::Update();
    // The base update may have destroyed her, so nothing below may run in that case.
    if (IsDestroying()) return;
    if (chaseTimer > 0) {
        chaseTimer -= engine::Time::deltaTime();
        if (chaseTimer <= 0) {
            // Snapped to exactly zero because AttackChase compares with 0 to recognise a new
            // chase.
            chaseTimer = 0;
            stunResistant = false;
            Cooldown();
        }
    }
    if (engine::anim::Animator* animator = GetAnimator()) {
        // Here -2 means not looked up yet; the result is kept, and a negative one leaves the
        // animator alone.
        if (runningId_ == -2) runningId_ = animator->FindParameter("Running");
        if (runningId_ >= 0) animator->SetBool(runningId_, input.xy().SqrLength() > 0);
    }
    FaceAim(*this, root.Get(), aim.x);
}

void LizEnemyController::FixedUpdate() {
    LifeBase::FixedUpdate();
    // Uses the input left by the latest Update, so several physics steps within one frame move the
    // same way.
    Move(input.xy(), 1);
}

void LizEnemyController::AttackChase() {
    // Only the first call of a chase sets the timer; later calls leave it running down in Update,
    // so with chaseTime 1.5 she chases for at most about 1.5 seconds.
    if (chaseTimer == 0) chaseTimer = chaseTime;
    stunResistant = true;
    // While the tool is in use input stays zero, so she stands still during the swing.
    if (UsingTool()) return;
    if (WithinToolDistance()) {
        UseTool(aim.xy());
        attackAudio.Play();
        chaseTimer = 0.01f;  // the attack ends on the next frame
        return;
    }
    input = aim;
}

void LizEnemyController::AttackVomit() {
    // Held past this call until the EndAttack animation event clears it.
    stunResistant = true;
    if (engine::anim::Animator* animator = GetAnimator()) {
        if (vomitId_ == -2) vomitId_ = animator->FindParameter("Vomit");
        if (vomitId_ >= 0) animator->SetTrigger(vomitId_);
    }
    Cooldown();
}

void LizEnemyController::Vomit() {
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(vomitStretch);
    hazards::ShakeCamera(vomitScreenshake);
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->Play();
    vomitAudio.Play();
    // The prefab becomes her sibling, not her child, so it does not move along with her.
    if (vomitPrefab) engine::Instantiate(vomitPrefab, transform().Position(), {}, gameObject()->parent());
}

void LizEnemyController::EndAttack() {
    stunResistant = false;
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->Stop();
}

void LizEnemyController::Footstep() { footstepAudio.Play(); }

engine::GameObject* LizEnemyController::GrowHand(const engine::Template* hand) {
    // A missing or wrong template still costs her the health; it is told once.
    if (!hand) {
        if (!handWarned_)
            engine::log::Warning("LizEnemyController: '" + gameObject()->name() + "' has no hand template; no hand grows");
        handWarned_ = true;
        return nullptr;
    }
    // Made a sibling too, so the hand can chase freely while its arm stretches back to her.
    engine::GameObject* grown = engine::Instantiate(hand, transform().Position(), {}, gameObject()->parent());
    if (!grown) return nullptr;
    // Must happen right after the spawn, since HandBase::Update destroys a hand that was not set
    // up. Without an armRoot the arm is anchored to her own object.
    if (HandBase* base = grown->GetComponent<HandBase>())
        base->Setup(gameObject(), armRoot.Get() ? armRoot.Get() : gameObject(), GetDynamicSpriteController(), this);
    else if (!handWarned_) {
        engine::log::Warning("LizEnemyController: the hand template '" + hand->name() + "' has no hand component");
        handWarned_ = true;
    }
    return grown;
}

void LizEnemyController::AttackPull() {
    // Only one pull hand at a time: while one is live, this attack grows a fist instead. A hand
    // already being destroyed does not count as live.
    if (PullHandController* live = pullHandController.Get(); live && !live->gameObject()->IsDestroying()) {
        AttackFist();
        return;
    }
    if (engine::GameObject* grown = GrowHand(pullHandPrefab)) {
        pullHandController = grown->GetComponent<PullHandController>();
        // Replaces the pull strength the hand's own template came with.
        if (PullHandController* pull = pullHandController.Get()) pull->SetPullAmount(pullAmount);
    }
    // Runs even when no hand grew, so the cost in health is the same.
    HandSpawnEffects();
    Cooldown();
}

void LizEnemyController::AttackFist() {
    GrowHand(fistHandPrefab);
    HandSpawnEffects();
    Cooldown();
}

void LizEnemyController::HandSpawnEffects() {
    // The growth hurts her and pushes her away from the player.
    TakeDamage("Rovud", 1, -aim.xy() * handKnockback, true, true);
    mutateAudio.Play();
    if (engine::render::ParticleSystem* guts = gutsParticleSystem.Get()) guts->Play();
    hazards::ShakeCamera(handScreenshake);
}

void LizEnemyController::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddFloat(chaseTimer);
    // Only the presence of the pull hand is hashed here, not its state.
    hasher.AddInt(pullHandController.Get() ? 1 : 0);
}

}  // namespace combat::bosses
