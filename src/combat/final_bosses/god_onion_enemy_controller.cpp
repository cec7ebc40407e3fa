/*
 * Drives a boss that idles until a channel raises its start flag, then passes through
 * introduction, speech, fight and fall. Update reads start, introduced, talked and dead to pick
 * the phase, and writes aim, which AttackLaser uses to turn a new beam. The laser and fork attacks
 * keep their progress in fields between calls, so one attack can span many frames before it
 * reports its end through Cooldown(). Hitstun and Die both go through EndAttack, which closes what
 * is under way.
 */
#include "combat/final_bosses/god_onion_enemy_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/hazards/hazard_hits.h"
#include "combat/hazards/laser_controller.h"
#include "combat/hazards/nuclear_bullet_controller.h"
#include "combat/hazards/projectile_controller.h"
#include "combat/hazards/radioactive_fork_controller.h"
#include "core/hub/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/character/player_controller.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"

namespace combat::final_bosses {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_COMPONENT(GodOnionEnemyController, life::EnemyBase)

void GodOnionEnemyController::Describe(engine::TypeBuilder<GodOnionEnemyController>& t) {
    t.Field("vomitStretch", &GodOnionEnemyController::vomitStretch)
        .Field("vomitScreenshake", &GodOnionEnemyController::vomitScreenshake)
        .Field("laserScale", &GodOnionEnemyController::laserScale)
        .Field("laserChargeTime", &GodOnionEnemyController::laserChargeTime)
        .Field("laserDamage", &GodOnionEnemyController::laserDamage)
        .Field("laserKnockback", &GodOnionEnemyController::laserKnockback)
        .Field("vomitBallScale", &GodOnionEnemyController::vomitBallScale)
        .Field("forksToSpawn", &GodOnionEnemyController::forksToSpawn)
        .Field("forkScale", &GodOnionEnemyController::forkScale)
        .Field("forkOffsets", &GodOnionEnemyController::forkOffsets)
        .Field("targetY", &GodOnionEnemyController::targetY)
        .Field("godStartChannel", &GodOnionEnemyController::godStartChannel)
        .Field("godReadyChannel", &GodOnionEnemyController::godReadyChannel)
        .Field("resetMelonChannel", &GodOnionEnemyController::resetMelonChannel)
        .Field("fallingSpeed", &GodOnionEnemyController::fallingSpeed)
        .Field("fallingSpinSpeed", &GodOnionEnemyController::fallingSpinSpeed)
        .Field("fallingExplosionAudioTimeMin", &GodOnionEnemyController::fallingExplosionAudioTimeMin)
        .Field("fallingExplosionAudioTimeMax", &GodOnionEnemyController::fallingExplosionAudioTimeMax)
        .Field("introDialogue", &GodOnionEnemyController::introDialogue)
        .Field("vomitAudio", &GodOnionEnemyController::vomitAudio)
        .Field("pressureAudio", &GodOnionEnemyController::pressureAudio)
        .Field("smallExplosionAudio", &GodOnionEnemyController::smallExplosionAudio)
        .Field("vomitParticleSystem", &GodOnionEnemyController::vomitParticleSystem)
        .Field("laserParent", &GodOnionEnemyController::laserParent)
        .Field("explosionParticleSystem", &GodOnionEnemyController::explosionParticleSystem)
        .Field("laserPrefab", &GodOnionEnemyController::laserPrefab)
        .Field("vomitPrefab", &GodOnionEnemyController::vomitPrefab)
        .Field("forkPrefab", &GodOnionEnemyController::forkPrefab)
        .Field("endingPrefab", &GodOnionEnemyController::endingPrefab)
        .Method("AttackIntro", &GodOnionEnemyController::AttackIntro)
        .Method("AttackVomit", &GodOnionEnemyController::AttackVomit)
        .Method("AttackLaser", &GodOnionEnemyController::AttackLaser)
        .Method("AttackFork", &GodOnionEnemyController::AttackFork)
        .Method("Vomit", &GodOnionEnemyController::Vomit)
        .Method("EndAttack", &GodOnionEnemyController::EndAttack)
        .Method("GodStart", &GodOnionEnemyController::GodStart)
        .Method("PlayExplosionAudio", &GodOnionEnemyController::PlayExplosionAudio);
}

// A null focus leaves the camera without a second target. Start uses this once, and AttackIntro
// repeats it while the boss is dormant; Update sets the focus again when the fight is on.
void GodOnionEnemyController::ClearCameraFocus() const {
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CameraSetSecondaryFocus(nullptr);
}

void GodOnionEnemyController::Start() {
    EnemyBase::Start();
    // The base Start can leave this component on its way out, so nothing is registered after that.
    if (IsDestroying()) return;
    if (auto* particles = vomitParticleSystem.Get()) particles->Stop();
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game) return;
    // The channel drops the listener when this component goes.
    game->GetChannelEvent(godStartChannel).Add([this] { GodStart(); }, this);
    // The base made a boss the camera's second focus; a dormant one is not.
    ClearCameraFocus();
    // An empty channel name switches this call off.
    if (!resetMelonChannel.empty()) game->CallChannel(resetMelonChannel);
}

// While start is false this returns without calling Introduced(), so the boss stays in its intro
// and the camera focus is cleared on each call. The pressure sound begins only once the boss has
// been called, and runs until Die or OnDestroy stops it.
void GodOnionEnemyController::AttackIntro() {
    if (!start) {
        ClearCameraFocus();
        return;
    }
    pressureAudio.PlayInstance();
    Introduced();
}

// Update writes the boss's local position, so the player's x must be in the same space. With an
// unrotated, unscaled parent at x 10, a player at world x 13 gives 3. Without a parent, world and
// local space are the same.
Vec3 GodOnionEnemyController::PlayerLocal(const life::LifeBase& player) const {
    const Vec3 world = player.transform().Position();
    const engine::GameObject* parent = gameObject()->parent();
    return parent ? parent->transform().InverseTransformPoint(world) : world;
}

void GodOnionEnemyController::Update() {
    // Cleared each frame, so aim stays zero with no player, while dead or stunned, and while a
    // laser exists.
    aim = {};
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    const float dt = engine::Time::deltaTime();

    // Waits until the speech popup has closed. It runs every frame from then on, so a camera focus
    // that was cleared is set again.
    if (start && introduced && talked && game && !game->GetCurrentPopup()) {
        // The nuke knocked the player flat; the fight lets it up.
        if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance())
            if (auto* hero = dynamic_cast<player::character::PlayerController*>(progress->GetConnectedPlayer()))
                hero->UnKnockOut();
        if (!game->CameraGetSecondaryFocus()) game->CameraSetSecondaryFocus(gameObject());
    }

    const life::LifeBase* player = GetPlayerController();
    // A living laser blocks this whole block, so the boss neither aims nor drifts while its beam
    // is out.
    if (player && !dead && !stunned && !currentLaserController_.Get()) {
        const Vec2 toPlayer = hazards::Towards(transform().Position().xy(), player->transform().Position().xy());
        aim = {toPlayer.x, toPlayer.y, 0};
        if (introduced) {
            // Until it has talked, the boss holds x 0 of its parent's space. After that it covers
            // a share of the remaining gap each frame: with speed 2 and dt 0.02 the share is 0.04,
            // so from 0 towards a player at 5 it moves to 0.2. The clamp stops a long frame from
            // carrying it past the player.
            float x = 0;
            if (talked) {
                const float from = transform().LocalPosition().x;
                x = from + (PlayerLocal(*player).x - from) * std::clamp(speed * dt, 0.0f, 1.0f);
            }
            // The position is set outright, so the body's velocity is zeroed to keep physics from
            // adding its own motion.
            transform().SetLocalPosition({x, targetY, 0});
            if (auto* rb = GetRB2D()) rb->SetVelocity({});
            // Sent every frame of the hover, not once, so listeners must cope with repeats.
            if (talked && game) game->CallChannel(godReadyChannel);
        }
    }

    if (dead) {
        Vec3 p = transform().LocalPosition();
        p.y -= fallingSpeed * dt;
        transform().SetLocalPosition(p);
        Vec3 e = transform().LocalEulerAngles();
        e.z += fallingSpinSpeed * dt;
        transform().SetLocalEulerAngles(e);
        // PlayExplosionAudio sets a new random wait each time, so the blasts go on by themselves
        // once Die has played the first.
        if (explosionAudioRunning_) {
            explosionAudioTimer_ -= dt;
            if (explosionAudioTimer_ <= 0) PlayExplosionAudio();
        }
    }

    // Runs after the hover or fall has been applied. It may start this component's removal, hence
    // the check before the speech.
    EnemyBase::Update();
    if (IsDestroying()) return;

    // After its boss cutscene (the base opens it once introduced) it speaks.
    if (introduced && !talked && cutsceneDisplayed && game && !game->GetCurrentPopup()) {
        // talked is set even when there is no dialogue, otherwise the boss would stay at x 0 and
        // the fight would not open up.
        if (!introDialogue.IsEmpty()) CreateDialoguePopup(introDialogue.Index);
        talked = true;
    }
}

// --- attacks --------------------------------------------------------------------

void GodOnionEnemyController::AttackVomit() {
    // Only starts the animation and the cooldown; the ball itself is made by Vomit, which is bound
    // by name as an event. The value -2 means the parameter has not been looked up yet, and a
    // negative result after that means there is no trigger to set.
    if (engine::anim::Animator* animator = GetAnimator()) {
        if (vomitId_ == -2) vomitId_ = animator->FindParameter("Vomit");
        if (vomitId_ >= 0) animator->SetTrigger(vomitId_);
    }
    Cooldown();
}

void GodOnionEnemyController::Vomit() {
    // The event can still arrive after death, and a falling boss must not spit.
    if (dead) return;
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(vomitStretch);
    hazards::ShakeCamera(vomitScreenshake);
    engine::render::ParticleSystem* particles = vomitParticleSystem.Get();
    if (particles) particles->Play();
    vomitAudio.Play();
    if (!vomitPrefab) return;
    // The ball leaves from the particle system when there is one, otherwise from the boss's own
    // position.
    const Vec3 at = particles ? particles->transform().Position() : transform().Position();
    engine::GameObject* ball = engine::Instantiate(vomitPrefab, at, {}, gameObject()->parent());
    if (!ball) return;
    ball->transform().SetPosition(at);
    SetupEliteProjectile(ball);
    if (auto* projectile = ball->GetComponent<hazards::ProjectileController>())
        if (life::LifeBase* target = GetPlayerController()) projectile->AimAtPlayer(target->gameObject());
    if (auto* wobble = ball->GetComponent<hazards::NuclearBulletController>()) wobble->Setup(vomitBallScale);
}

// The first call creates the beam, and later calls wait for it to go before starting the cooldown;
// spawnedLaser tells the two apart.
void GodOnionEnemyController::AttackLaser() {
    if (!spawnedLaser) {
        // Raised before anything can fail. If no beam is made, the next call finds no laser,
        // clears the flag and cools down instead of trying again without end.
        spawnedLaser = true;
        if (!laserPrefab) return;
        engine::GameObject* mouth = laserParent.Get();
        const Vec3 at = mouth ? mouth->transform().Position() : transform().Position();
        engine::GameObject* beam = engine::Instantiate(laserPrefab, at, {}, gameObject()->parent());
        auto* laser = beam ? beam->GetComponent<hazards::LaserController>() : nullptr;
        if (!laser) {
            // A beam without its controller would stay in the scene with nothing here to track or
            // end it.
            if (beam) engine::GameObject::Destroy(beam);
            return;
        }
        beam->transform().SetPosition(at);
        laser->Setup({laserScale, laserScale, 1}, laserChargeTime, laserDamage, laserKnockback, GetDynamicSpriteController());
        // The direction is fixed at creation. Once the laser is stored, Update leaves aim at zero,
        // so this class does not turn the beam again.
        beam->transform().SetEulerAngles({0, 0, VectorToAngle({aim.x, -aim.y}) - 90});
        currentLaserController_ = laser;
        return;
    }
    const hazards::LaserController* laser = currentLaserController_.Get();
    // A laser already being destroyed counts as gone, so the cooldown need not wait for its
    // removal.
    if (laser && !laser->IsDestroying()) return;
    currentLaserController_ = nullptr;
    spawnedLaser = false;
    Cooldown();
}

void GodOnionEnemyController::AttackFork() {
    // A finished or interrupted run leaves the count at the limit, and the next run starts from 0
    // here. With forksToSpawn 5 the count climbs from 0 to 5 and the fifth fork ends the run. A
    // limit of 0 still lets one fork through.
    if (amountOfForksSpawned >= forksToSpawn) amountOfForksSpawned = 0;
    forkAttackRunning_ = true;
    // One fork at a time: the next comes once the last has flown.
    if (const auto* last = lastForkController_.Get(); last && !last->IsDestroying() && !last->fired) return;
    const life::LifeBase* player = GetPlayerController();
    if (forkPrefab && player) {
        const Vec3 at = player->transform().Position();
        // The fork comes from the player's far side, away from the onion.
        const float side = at.x < transform().Position().x ? -1.0f : 1.0f;
        // With forkOffsets (3, 2), the boss at x 0 and the player at (4, 1), side is 1, so the
        // fork appears at x 7 with y from 1 to 3. Equal x counts as the right side.
        const Vec3 place{at.x + side * forkOffsets.x, at.y + engine::Random::Shared().RangeFloat(0, forkOffsets.y), 0};
        if (engine::GameObject* fork = engine::Instantiate(forkPrefab, place, {}, gameObject()->parent())) {
            fork->transform().SetPosition(place);
            fork->transform().SetLocalScale({forkScale, forkScale, 1});
            SetupEliteProjectile(fork);
            lastForkController_ = fork->GetComponent<hazards::RadioactiveForkController>();
        }
    }
    // Counted even when no fork was made, so the run still ends without a prefab or a player.
    ++amountOfForksSpawned;
    if (amountOfForksSpawned >= forksToSpawn) {
        forkAttackRunning_ = false;
        Cooldown();
    }
}

// Can be called with no attack under way. A cut fork run has its count pushed to the limit, so the
// next one starts afresh. A laser is only told to die: spawnedLaser stays set, and the next
// AttackLaser call does the clearing and the cooldown.
void GodOnionEnemyController::EndAttack() {
    if (auto* particles = vomitParticleSystem.Get()) particles->Stop();
    if (forkAttackRunning_) {
        forkAttackRunning_ = false;
        amountOfForksSpawned = forksToSpawn;
        Cooldown();
    }
    if (auto* laser = currentLaserController_.Get(); laser && !laser->IsDestroying()) laser->Die();
}

// --- defeat ---------------------------------------------------------------------

void GodOnionEnemyController::Hitstun(float stunTime) {
    EnemyBase::Hitstun(stunTime);
    EndAttack();
}

// EndAttack stops the vomit particles, forks and laser so that none runs on into the fall. The
// first PlayExplosionAudio call starts the chain that Update continues while dead.
void GodOnionEnemyController::Die() {
    EnemyBase::Die();
    pressureAudio.StopInstance();
    EndAttack();
    if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance()) progress->FinalBeat();
    if (engine::anim::Animator* animator = GetAnimator()) animator->SetBool("Dead", true);
    if (auto* particles = explosionParticleSystem.Get()) particles->Play();
    PlayExplosionAudio();
    // At the scene's root: the spawner that holds the onion goes with it.
    if (endingPrefab) engine::Instantiate(endingPrefab, transform().Position(), {});
}

void GodOnionEnemyController::PlayExplosionAudio() {
    // Stopped first so that a blast still sounding starts over.
    smallExplosionAudio.StopInstance();
    smallExplosionAudio.PlayInstance();
    explosionAudioRunning_ = true;
    explosionAudioTimer_ = engine::Random::Shared().RangeFloat(fallingExplosionAudioTimeMin, fallingExplosionAudioTimeMax);
}

void GodOnionEnemyController::OnDestroy() {
    // The boss can be removed without dying, and its running sounds must not outlast it.
    pressureAudio.StopInstance();
    smallExplosionAudio.StopInstance();
    EnemyBase::OnDestroy();
}

void GodOnionEnemyController::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddBool(start);
    hasher.AddBool(talked);
    hasher.AddBool(spawnedLaser);
    hasher.AddInt(amountOfForksSpawned);
}

}  // namespace combat::final_bosses
