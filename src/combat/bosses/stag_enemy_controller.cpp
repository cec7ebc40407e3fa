/*
 * Runs a charging enemy whose defeat has two outcomes: an ordinary death, or a run-off to a fixed
 * point that is written to the save. Update drives each frame in a fixed order: clear the input,
 * steer the flight if there is one, then the ordinary enemy step and the charge step. Die picks
 * the outcome and only sets the fleeing flag and its companions; FleeStep then does the running on
 * later frames and removes the object on arrival. The saved flag closes the circle, because Start
 * reads it and removes a non-boss that was already fought.
 */
#include "combat/bosses/stag_enemy_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/hazards/projectile_controller.h"
#include "core/hub/game_manager.h"
#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(StagEnemyController, ChargingEnemyBase)

void StagEnemyController::Describe(engine::TypeBuilder<StagEnemyController>& t) {
    // The fleeing flag is left out of this list, since it is run-time state that only Die sets.
    t.Field("fightIdentifier", &StagEnemyController::fightIdentifier)
        .Field("bunnyRoarSquash", &StagEnemyController::bunnyRoarSquash)
        .Field("bunnyRoarShake", &StagEnemyController::bunnyRoarShake)
        .Field("bunnySpawnerSpawnChannel", &StagEnemyController::bunnySpawnerSpawnChannel)
        .Field("bunnySpawnerKillChannel", &StagEnemyController::bunnySpawnerKillChannel)
        .Field("fleeLayer", &StagEnemyController::fleeLayer)
        .Field("minFleeDistance", &StagEnemyController::minFleeDistance)
        .Field("vomitStretch", &StagEnemyController::vomitStretch)
        .Field("vomitScreenshake", &StagEnemyController::vomitScreenshake)
        .Field("nuclearProjectileSize", &StagEnemyController::nuclearProjectileSize)
        .Field("roarAudio", &StagEnemyController::roarAudio)
        .Field("vomitAudio", &StagEnemyController::vomitAudio)
        .Field("fleeParticlePrefab", &StagEnemyController::fleeParticlePrefab)
        .Field("vomitPrefab", &StagEnemyController::vomitPrefab)
        .Field("fleeTargetTransform", &StagEnemyController::fleeTargetTransform)
        .Field("barrelObjects", &StagEnemyController::barrelObjects)
        .Field("vomitSpawnPoint", &StagEnemyController::vomitSpawnPoint)
        .Method("AttackBunnyRoar", &StagEnemyController::AttackBunnyRoar)
        .Method("AttackVomit", &StagEnemyController::AttackVomit)
        .Method("Vomit", &StagEnemyController::Vomit);
}

// Builds the save key on first use and keeps it, so a fightIdentifier changed afterwards no longer
// affects it. With "forest" the key is "deer_fight_forest_fought". The fixed prefix means a built
// key is never empty, which makes empty a sound mark for "not built yet".
const std::string& StagEnemyController::GetFightIdentifier() {
    if (foughtKey_.empty()) foughtKey_ = "deer_fight_" + fightIdentifier + "_fought";
    return foughtKey_;
}

bool StagEnemyController::WasFought() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // Without a save store the answer is false, so the encounter simply takes place.
    return store && store->GetData(GetFightIdentifier(), false, false);
}

void StagEnemyController::Start() {
    ChargingEnemyBase::Start();
    // Comes before the fought test, so outside a boss fight the barrels are hidden even when the
    // stag removes itself just below.
    for (const auto& barrel : barrelObjects)
        if (engine::GameObject* b = barrel.Get()) b->SetActive(boss);
    if (!boss && WasFought()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (fleeTargetTransform && !fightIdentifier.empty())
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->MapLoaderPlayMusic();
}

// While fleeing, the ordinary enemy frame is left out; FleeStep has already set the input and the
// animator flags for this frame.
void StagEnemyController::BaseStep() {
    if (!fleeing) EnemyBase::Update();
}

void StagEnemyController::Update() {
    // Cleared every frame so that no old direction lingers; a fleeing stag without a target
    // therefore has zero input.
    input = {};
    if (fleeing) FleeStep();
    // FleeStep may just have destroyed this object, and the remaining steps must not run on it.
    if (IsDestroying()) return;
    BaseStep();
    ChargeStep();
    // Die clears dead when it starts the run-off, so a stag that fled does not reach this call.
    if (dead && !bunnySpawnerKillChannel.empty())
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CallChannel(bunnySpawnerKillChannel);
}

void StagEnemyController::FleeStep() {
    SetBool(runningId_, "Running", false);
    SetBool(fleeingId_, "Fleeing", true);
    SetBool(ragingId_, "Raging", false);
    SetBool(confusedId_, "Confused", false);
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CameraSetSecondaryFocus(gameObject());
    engine::GameObject* target = fleeTargetTransform.Get();
    if (!target) return;
    rageAim = DirectionTo(target->transform().Position());
    input = engine::Vec3(rageAim);
    const engine::Vec2 delta = target->transform().Position().xy() - transform().Position().xy();
    // Compares squares to spare a root. With minFleeDistance 0.5 the limit is 0.25: an offset of
    // (0.3, 0.3) gives 0.18 and counts as arrived, (0.4, 0.4) gives 0.32 and does not.
    if (delta.SqrLength() <= minFleeDistance * minFleeDistance) {
        // Parented beside the stag, not under it, so the particles outlive the Destroy that
        // follows.
        if (fleeParticlePrefab) engine::Instantiate(fleeParticlePrefab, transform().Position(), {}, gameObject()->parent());
        engine::GameObject::Destroy(gameObject());
    }
}

// The run-off needs all three: not a boss, an identifier to save under and a target to run to. If
// one is lacking, the normal death applies.
void StagEnemyController::Die() {
    if (boss || fightIdentifier.empty() || !fleeTargetTransform) {
        EnemyBase::Die();
        return;
    }
    // A further call during the flight changes nothing, so the save and the music stop happen
    // once.
    if (fleeing) return;
    // Beaten in the open: it runs off and is remembered instead of dying.
    stunned = false;
    dead = false;
    fleeing = true;
    invulnerable = true;
    raging = false;
    rageTimer = confusedTimer = 0;
    stunResistant = false;
    gameObject()->SetLayer(fleeLayer);
    // Saved when the flight starts, not on arrival, so the fight counts even if the stag never
    // reaches its target.
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
        store->SetData(GetFightIdentifier(), true, false);
    if (audio::fmod::FMODManager* fmod = audio::fmod::FMODManager::Instance()) fmod->StopMusic(true);
    chargeAudio.Play();
}

// The whole attack happens in one call. With an empty spawn channel it still roars, but summons
// nothing.
void StagEnemyController::AttackBunnyRoar() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && !bunnySpawnerSpawnChannel.empty()) game->CallChannel(bunnySpawnerSpawnChannel);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(bunnyRoarSquash);
    Shake(bunnyRoarShake);
    SetTrigger(roarId_, "Roar");
    roarAudio.Play();
    Cooldown();
}

// Only aims and starts the animation; the ball comes later from Vomit. The cooldown already starts
// here and does not wait for the ball.
void StagEnemyController::AttackVomit() {
    hitWallAudio.Play();
    rageAim = DirectionToPlayer();
    SetTrigger(vomitId_, "Vomit");
    Cooldown();
}

void StagEnemyController::Vomit() {
    // The stag can die or start to flee between the trigger and this point of the animation; no
    // ball may appear then.
    if (dead || fleeing) return;
    // Aims again, because the player may have moved since AttackVomit.
    rageAim = DirectionToPlayer();
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(vomitStretch);
    Shake(vomitScreenshake);
    if (vomitPrefab) {
        const engine::GameObject* mouth = vomitSpawnPoint.Get();
        const engine::Vec3 at = mouth ? mouth->transform().Position() : transform().Position();
        if (engine::GameObject* ball = engine::Instantiate(vomitPrefab, at, {}, gameObject()->parent())) {
            ball->transform().SetLocalScale(nuclearProjectileSize);
            SetupEliteProjectile(ball);
            if (auto* projectile = ball->GetComponent<hazards::ProjectileController>())
                if (life::LifeBase* player = GetPlayerController()) projectile->AimAtPlayer(player->gameObject());
        }
    }
    vomitAudio.Play();
}

// foughtKey_ stays out, as it is only derived from fightIdentifier.
void StagEnemyController::HashState(engine::StateHasher& hasher) const {
    ChargingEnemyBase::HashState(hasher);
    hasher.AddInt(fleeing ? 1 : 0);
}

}  // namespace combat::bosses
