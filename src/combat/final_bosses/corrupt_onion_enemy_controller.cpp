/*
 * Drives a boss from its intro through its attacks to one of two endings. AttackIntro holds it
 * back until enough falls have been counted on irsFallenChannel, then Introduced changes its form
 * through Corrupt. Update aims and then runs the base update, or NukeStep once BossDeathFakeout
 * has set setOffNuke. The attacks steer through input, aim and stunResistant, and most of them
 * spread over several calls by keeping their progress in fields.
 */
#include "combat/final_bosses/corrupt_onion_enemy_controller.h"

#include <cmath>

#include "combat/bosses/tool_boss_steps.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/hazards/laser_controller.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/core_maps.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"

namespace combat::final_bosses {

using engine::Vec3;
using Self = CorruptOnionEnemyController;

SPROUT_REGISTER_COMPONENT(CorruptOnionEnemyController, life::EnemyBase)

namespace {

core::hub::GameManager* Game() { return core::hub::GameManager::Instance(); }

bool PopupShowing() {
    core::hub::GameManager* game = Game();
    return game && game->GetCurrentPopup();
}

// With no PlayerManager this is false, which selects the ordinary death.
bool AllCountingDocumentsTorn() {
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    return progress && progress->GetAllDocumentsRipped();
}

}  // namespace

// NukeStep counts detonatorWaitTime and nukeWaitTime down in place, so the values set through
// these fields are used up as the sequence runs.
void Self::Describe(engine::TypeBuilder<Self>& t) {
    t.Field("corruptIndex", &Self::corruptIndex)
        .Field("corruptDialogueSprite", &Self::corruptDialogueSprite)
        .Field("mutatedScale", &Self::mutatedScale)
        .Field("vomitStretch", &Self::vomitStretch)
        .Field("vomitScreenshake", &Self::vomitScreenshake)
        .Field("irsAmount", &Self::irsAmount)
        .Field("irsAttackChannel", &Self::irsAttackChannel)
        .Field("irsFallenChannel", &Self::irsFallenChannel)
        .Field("toolDistance", &Self::toolDistance)
        .Field("forkDelayTime", &Self::forkDelayTime)
        .Field("laserScale", &Self::laserScale)
        .Field("laserChargeTime", &Self::laserChargeTime)
        .Field("laserDamage", &Self::laserDamage)
        .Field("laserKnockback", &Self::laserKnockback)
        .Field("detonatorWaitTime", &Self::detonatorWaitTime)
        .Field("nukeWaitTime", &Self::nukeWaitTime)
        .Field("nukeShake", &Self::nukeShake)
        .Field("nukeMap", &Self::nukeMap)
        .Field("nukeSpawnerIndex", &Self::nukeSpawnerIndex)
        .Field("nukeLoadingScreenType", &Self::nukeLoadingScreenType)
        .Field("irsDialogue", &Self::irsDialogue)
        .Field("transformDialogue", &Self::transformDialogue)
        .Field("deathDialogue", &Self::deathDialogue)
        .Field("fakeoutDialogue", &Self::fakeoutDialogue)
        .Field("useToolAudio", &Self::useToolAudio)
        .Field("vomitAudio", &Self::vomitAudio)
        .Field("buttonAudio", &Self::buttonAudio)
        .Field("vomitParticleSystem", &Self::vomitParticleSystem)
        .Field("root", &Self::root)
        .Field("radioactiveAura", &Self::radioactiveAura)
        .Field("laserParent", &Self::laserParent)
        .Field("detonatorAnimator", &Self::detonatorAnimator)
        .Field("laserPrefab", &Self::laserPrefab)
        .Field("vomitPrefab", &Self::vomitPrefab)
        .Method("AttackIntro", &Self::AttackIntro)
        .Method("AttackVomit", &Self::AttackVomit)
        .Method("AttackFork", &Self::AttackFork)
        .Method("AttackLaser", &Self::AttackLaser)
        .Method("Vomit", &Self::Vomit)
        .Method("Corrupt", &Self::Corrupt)
        .Method("EndAttack", &Self::EndAttack)
        .Method("IRSFell", &Self::IRSFell);
}

// --- life cycle ---------------------------------------------------------------------

void Self::Start() {
    // Counted from the first member's fall, so the listener is there before any frame.
    if (core::hub::GameManager* game = Game(); game && !irsFallenChannel.empty())
        game->GetChannelEvent(irsFallenChannel).Add([this] { IRSFell(); }, this);
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->StopAndClear();
    // The aura stays hidden until Corrupt shows it, and the detonator until NukeStep does.
    if (engine::GameObject* aura = radioactiveAura.Get()) aura->SetActive(false);
    if (engine::anim::Animator* detonator = detonatorAnimator.Get()) detonator->gameObject()->SetActive(false);
    EnemyBase::Start();
}

void Self::OnDestroy() {
    if (core::hub::GameManager* game = Game(); game && !irsFallenChannel.empty())
        game->GetChannelEvent(irsFallenChannel).RemoveOwner(this);
    EnemyBase::OnDestroy();
}

void Self::Update() {
    // Cleared before any attack runs, so a frame whose attack sets no input leaves the onion
    // standing.
    input = {};
    const life::LifeBase* player = GetPlayerController();
    // The last aim is kept while a laser exists, during the fork's delay and while a tool is in
    // use, so an attack under way doesn't swing round after the player.
    if (player && !dead && !stunned && !currentLaserObject.Get() && !stopAiming && !UsingTool())
        aim = Vec3(hazards::Towards(transform().Position().xy(), player->transform().Position().xy()));

    // The nuke sequence takes the place of the base update, so no attack is scheduled once it has
    // begun.
    if (setOffNuke) {
        NukeStep();
    } else {
        EnemyBase::Update();
        // The base update can leave this object marked for destruction; the animator and the
        // facing are then left alone.
        if (IsDestroying()) return;
    }

    if (engine::anim::Animator* animator = GetAnimator()) {
        if (runningId_ == -2) runningId_ = animator->FindParameter("Running");
        if (runningId_ >= 0) animator->SetBool(runningId_, input.xy().SqrLength() > 0);
    }
    bosses::FaceAim(*this, root.Get(), aim.x);
}

void Self::FixedUpdate() {
    EnemyBase::FixedUpdate();
    Move(input.xy(), 1);
}

// The fake-out's end: the detonator, its button, the shaking wait and the map change.
void Self::NukeStep() {
    if (engine::anim::Animator* detonator = detonatorAnimator.Get(); detonator && !detonator->gameObject()->activeSelf())
        detonator->gameObject()->SetActive(true);
    const float dt = engine::Time::deltaTime();
    // The first wait ends in the button press. That frame returns early, so nukeWaitTime starts to
    // fall only on the next one.
    if (!pressedButton) {
        detonatorWaitTime -= dt;
        if (detonatorWaitTime > 0) return;
        pressedButton = true;
        SetTrigger(detonatorAnimator.Get(), pressId_, "Press");
        buttonAudio.Play();
        return;
    }
    // The load is requested once; without this test every later frame would ask for it again.
    if (nukeRequested_) return;
    nukeWaitTime -= dt;
    hazards::ShakeCamera(nukeShake);
    // A scene already loading holds the request back. Meanwhile the timer runs on below zero and
    // the camera keeps shaking.
    if (nukeWaitTime > 0 || core::seams::IsSceneLoading()) return;
    if (!nukeMap) {
        // Nothing to go to: the onion keeps standing at 1 health rather than
        // dropping the player into an unknown map.
        if (!nukeMapWarned_)
            engine::log::Error("CorruptOnionEnemyController '" + gameObject()->name() +
                               "': no nukeMap; the nuke goes nowhere");
        nukeMapWarned_ = true;
        return;
    }
    core::seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get();
    // The step tries again each frame, but the error is logged once; the flag is shared with the
    // missing map case above.
    if (!loader) {
        if (!nukeMapWarned_) engine::log::Error("CorruptOnionEnemyController: no scene loader; the nuke goes nowhere");
        nukeMapWarned_ = true;
        return;
    }
    // Map and spawner are stored before the load is requested, so they are in place when it
    // begins.
    if (core::hub::GameManager* game = Game()) {
        game->SetCurrentMapObject(nukeMap);
        game->SetCurrentSpawnerIndex(nukeSpawnerIndex);
    }
    nukeRequested_ = true;
    loader->LoadScene("Main", gameObject()->scene(), nukeLoadingScreenType, false);
}

// --- the squad and the transformation -------------------------------------------------

bool Self::WithinToolDistance() const { return bosses::WithinToolReach(*this, toolDistance); }

void Self::Say(const ui::dialogue::Dialogue& line) {
    if (!line.IsEmpty()) CreateDialoguePopup(line.Index);
}

// A row of gates passed in order over repeated calls: first dialogue, fallen members, second
// dialogue, closed popup. Each gate returns until it is passed. With irsAmount at 3, falls 0 to 2
// keep it at the second gate and the third fall lets it on.
void Self::AttackIntro() {
    // Comes before the gates, so a player who steps within reach is struck at any stage of the
    // intro.
    if (WithinToolDistance() && !UsingTool()) {
        UseTool(aim.xy());
        useToolAudio.Play();
    }
    if (!irsDialogueSaid) {
        irsDialogueSaid = true;
        Say(irsDialogue);
        return;
    }
    if (irsFallen < irsAmount) {
        // Waits for the dialogue to close, then calls the channel on every pass. Repeats change
        // nothing for an IRSEnemyController, whose OrderToAttack only sets a flag.
        if (!PopupShowing() && !irsAttackChannel.empty())
            if (core::hub::GameManager* game = Game()) game->CallChannel(irsAttackChannel);
        return;
    }
    if (!transformDialougeSaid) {
        transformDialougeSaid = true;
        Say(transformDialogue);
        return;
    }
    // The change of form waits until the second dialogue has been closed.
    if (!PopupShowing()) Introduced();
}

void Self::IRSFell() { ++irsFallen; }

void Self::Introduced() {
    if (introduced) return;
    // An empty index or a null sprite keeps the current one.
    if (!corruptIndex.empty()) SetIndex(corruptIndex);
    if (corruptDialogueSprite) SetDialogueSprite(corruptDialogueSprite);
    EnemyBase::Introduced();
    // The arena has no transformation animation of its own, so the change shows at once.
    Corrupt();
}

void Self::Corrupt() {
    // Corrupt is also exposed by name, so it may be called apart from Introduced; the flag lets
    // the change happen once.
    if (corrupted_) return;
    corrupted_ = true;
    transform().SetLocalScale(mutatedScale);
    if (engine::GameObject* aura = radioactiveAura.Get()) aura->SetActive(true);
    if (engine::anim::Animator* animator = GetAnimator()) {
        if (corruptedId_ == -2) corruptedId_ = animator->FindParameter("Corrupted");
        if (corruptedId_ >= 0) animator->SetBool(corruptedId_, true);
    }
}

// --- attacks -------------------------------------------------------------------------------

void Self::SetTrigger(engine::anim::Animator* animator, int& id, const char* name) {
    // Serves both the onion's animator and the detonator's, which is why the caller passes the id
    // that caches the lookup.
    if (!animator) return;
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetTrigger(id);
}

// Only triggers the animation and starts the cooldown; the burst itself is in Vomit. stunResistant
// stays true after this returns, until EndAttack or the end of a fork or laser attack clears it.
void Self::AttackVomit() {
    stunResistant = true;
    SetTrigger(GetAnimator(), vomitId_, "Vomit");
    Cooldown();
}

void Self::Vomit() {
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(vomitStretch);
    hazards::ShakeCamera(vomitScreenshake);
    vomitAudio.Play();
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->Play();
    if (vomitPrefab) engine::Instantiate(vomitPrefab, transform().Position(), {}, gameObject()->parent());
}

// Walks along the aim until the player is within reach, then stands for forkDelayTime with the aim
// locked and strikes. The timer test in the condition keeps a started strike going even if the
// player steps back out of reach.
void Self::AttackFork() {
    stunResistant = true;
    if (WithinToolDistance() || forkDelayTimer > 0) {
        if (forkDelayTimer <= 0) {
            forkDelayTimer = forkDelayTime;
            stopAiming = true;
        }
        // With a delay of 0.5 and frames of 0.2 s the timer runs 0.3, 0.1, -0.1 and the strike
        // falls on the third call. A delay of 0 strikes on the first.
        forkDelayTimer -= engine::Time::deltaTime();
        if (forkDelayTimer > 0) return;
        forkDelayTimer = 0;
        UseTool(aim.xy());
        useToolAudio.Play();
        // Released only after UseTool has taken the locked aim.
        stopAiming = false;
        Cooldown();
        stunResistant = false;
        return;
    }
    input = aim;
}

// The first call spawns the laser, later calls wait for it to go, and the call that finds it gone
// resets the state and starts the cooldown.
void Self::AttackLaser() {
    if (!spawnedLaser) {
        spawnedLaser = true;
        stunResistant = true;
        // spawnedLaser is already true here, so after a missing prefab or a failed spawn the next
        // call finds no laser and goes straight to the cooldown.
        if (!laserPrefab) {
            engine::log::Warning("CorruptOnionEnemyController '" + gameObject()->name() + "': no laserPrefab");
            return;
        }
        engine::GameObject* from = laserParent.Get() ? laserParent.Get() : gameObject();
        engine::GameObject* laser = engine::Instantiate(laserPrefab, from->transform().Position(), {}, gameObject()->parent());
        if (!laser) return;
        currentLaserObject = laser;
        if (auto* controller = laser->GetComponent<hazards::LaserController>())
            controller->Setup({laserScale, laserScale, 1}, laserChargeTime, laserDamage, laserKnockback,
                              GetDynamicSpriteController());
        // Measures from straight down, and the 90 taken off below makes right the zero. Aiming
        // right gives 90, then 0; up gives 180, then 90; left gives -90, raised to 270, then 180.
        float angle = std::atan2(aim.x, -aim.y) * engine::kRad2Deg;
        if (aim.x < 0) angle += 360;
        laser->transform().SetLocalEulerAngles({0, 0, angle - 90});
        return;
    }
    // A laser already marked for destruction counts as gone.
    if (engine::GameObject* laser = currentLaserObject.Get(); laser && !laser->IsDestroying()) return;
    currentLaserObject = nullptr;
    spawnedLaser = false;
    stunResistant = false;
    Cooldown();
}

void Self::EndAttack() {
    stunResistant = false;
    if (engine::render::ParticleSystem* vomit = vomitParticleSystem.Get()) vomit->Stop();
    if (engine::GameObject* laser = currentLaserObject.Get(); laser && !laser->IsDestroying())
        if (auto* controller = laser->GetComponent<hazards::LaserController>()) controller->Die();
}

// --- defeat ---------------------------------------------------------------------------------

void Self::Hitstun(float stunTime) {
    EnemyBase::Hitstun(stunTime);
    // The rest runs only for a hit that leaves no health.
    if (CurrentHealth() > 0) return;
    EndAttack();
    // The death line is held back when all documents are torn, as the fake-out has a line of its
    // own.
    if (!AllCountingDocumentsTorn()) Say(deathDialogue);
}

void Self::Die() {
    // Chosen before EnemyBase::Die, so the base already has the answer when it handles the death.
    // GameBeat below is called with either ending.
    SetBossDeathFakeout(AllCountingDocumentsTorn());
    EndAttack();
    EnemyBase::Die();
    if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance()) progress->GameBeat();
}

void Self::BossDeathFakeout() {
    // Lowers health to 1 but never raises it: 40 becomes 1, while 1 or 0 stays as it is.
    CurrentHealth(health > 1 ? 1 : health);
    invulnerable = true;
    BreakHitstun();
    Say(fakeoutDialogue);
    // From here on Update runs NukeStep.
    setOffNuke = true;
}

void Self::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddInt(irsFallen);
    hasher.AddFloat(forkDelayTimer);
    hasher.AddBool(corrupted_);
    hasher.AddBool(setOffNuke);
    hasher.AddBool(pressedButton);
    // Only the laser's presence is hashed, since an address could differ between two runs in the
    // same state.
    hasher.AddInt(currentLaserObject.Get() ? 1 : 0);
}

}  // namespace combat::final_bosses
