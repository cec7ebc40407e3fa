/*
 * Alternates between timed spin bursts and coughs that spawn worms. AttackSpin is a small state
 * machine over armed_, spinning_ and spinningTimer: one call arms it, the following calls spin,
 * and the last one resets everything and starts the cooldown. SpawnWorm keeps its worms in
 * wormChildren, which enforces the limit and lets Update strike them down when the owner dies.
 */
#include "combat/bosses/rotten_cat_apple_enemy_controller.h"

#include <algorithm>

#include "combat/hazards/hazard_hits.h"
#include "core/hub/game_manager.h"
#include "core/seams/train_run.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_COMPONENT(RottenCatAppleEnemyController, BouncingEnemyBase)

void RottenCatAppleEnemyController::Describe(engine::TypeBuilder<RottenCatAppleEnemyController>& t) {
    t.Field("coughSquash", &RottenCatAppleEnemyController::coughSquash)
        .Field("landSquash", &RottenCatAppleEnemyController::landSquash)
        .Field("jumpStretch", &RottenCatAppleEnemyController::jumpStretch)
        .Field("spinningTime", &RottenCatAppleEnemyController::spinningTime)
        .Field("spinOffset", &RottenCatAppleEnemyController::spinOffset)
        .Field("maxAmountOfWorms", &RottenCatAppleEnemyController::maxAmountOfWorms)
        .Field("coughScreenshake", &RottenCatAppleEnemyController::coughScreenshake)
        .Field("wormVomitSpeed", &RottenCatAppleEnemyController::wormVomitSpeed)
        .Field("resetMelonChannel", &RottenCatAppleEnemyController::resetMelonChannel)
        .Field("meowAudio", &RottenCatAppleEnemyController::meowAudio)
        .Field("coughAudio", &RottenCatAppleEnemyController::coughAudio)
        .Field("wormPrefab", &RottenCatAppleEnemyController::wormPrefab)
        .Method("AttackSpin", &RottenCatAppleEnemyController::AttackSpin)
        .Method("AttackCough", &RottenCatAppleEnemyController::AttackCough)
        .Method("StartSpinning", &RottenCatAppleEnemyController::StartSpinning)
        .Method("StopSpinning", &RottenCatAppleEnemyController::StopSpinning)
        .Method("SpawnWorm", &RottenCatAppleEnemyController::SpawnWorm);
}

// An empty resetMelonChannel, or no GameManager, skips the call.
void RottenCatAppleEnemyController::Start() {
    BouncingEnemyBase::Start();
    // Melons put away before it arrived come out again for the fight.
    if (!resetMelonChannel.empty())
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CallChannel(resetMelonChannel);
}

void RottenCatAppleEnemyController::SetSpin(bool value) {
    engine::anim::Animator* animator = GetAnimator();
    if (!animator) return;
    // Looked up once; -2 marks that it has not been tried.
    if (spinId_ == -2) spinId_ = animator->FindParameter("Spin");
    if (spinId_ >= 0) animator->SetBool(spinId_, value);
}

void RottenCatAppleEnemyController::AttackSpin() {
    // The arming call does nothing but set the timer. With spinningTime 3, the next call starts
    // the spin, and each call then takes off one frame's time until 3 seconds are used up.
    if (!armed_) {
        spinningTimer = spinningTime;
        armed_ = true;
        return;
    }
    // Starts the burst once, so the direction is drawn a single time and kept to the end.
    if (!spinning_) StartSpinning();
    SpinStep(1);
    if (engine::Transform* picture = Picture()) picture->SetLocalPosition(spinOffset);
    spinningTimer -= engine::Time::deltaTime();
    if (spinningTimer <= 0) {
        // The order matters little here, but all three resets are needed: with armed_ left true
        // the next burst would start with an empty timer and end after one step.
        StopSpinning();
        spinningTimer = 0;
        armed_ = false;
        Cooldown();
    }
}

void RottenCatAppleEnemyController::StartSpinning() {
    spinning_ = true;
    // Holds for the whole burst; StopSpinning takes it back.
    stunResistant = true;
    SetSpin(true);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(jumpStretch);
    spinDirection = RandomSpinDirection();
    meowAudio.Play();
}

void RottenCatAppleEnemyController::StopSpinning() {
    spinning_ = false;
    stunResistant = false;
    SetSpin(false);
    ResetPicture(true);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(landSquash);
}

void RottenCatAppleEnemyController::AttackCough() {
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(coughSquash);
    coughAudio.Play();
    SpawnWorm();
    // With health 10 the second worm comes at 5 or below. It is still subject to the limit in
    // SpawnWorm.
    if (GetCurrentHealth() <= health / 2) SpawnWorm();
    hazards::ShakeCamera(coughScreenshake);
    Cooldown();
}

// Counts without tidying the list, so entries that are gone or going are passed over.
int RottenCatAppleEnemyController::LiveWorms() const {
    int n = 0;
    for (const auto& worm : wormChildren)
        if (const engine::GameObject* w = worm.Get(); w && !w->IsDestroying()) ++n;
    return n;
}

void RottenCatAppleEnemyController::SpawnWorm() {
    // Stale entries go first, so that they do not use up places: with a limit of 3, two live worms
    // and one destroyed leave room for one more.
    std::erase_if(wormChildren, [](const engine::Ref<engine::GameObject>& worm) {
        const engine::GameObject* w = worm.Get();
        return !w || w->IsDestroying();
    });
    if (!wormPrefab || static_cast<int>(wormChildren.size()) >= maxAmountOfWorms) return;
    engine::GameObject* worm = engine::Instantiate(wormPrefab, transform().Position(), {}, gameObject()->parent());
    if (!worm) return;
    engine::Random& random = engine::Random::Shared();
    Vec2 push{random.RangeFloat(-1, 1), random.RangeFloat(-1, 1)};
    // Normalising gives each worm the same impulse whatever was drawn: (0.3, 0.4) becomes (0.6,
    // 0.8). A draw too close to zero has no usable direction and falls back to (1, 0).
    push = push.SqrLength() > 0.000001f ? push.Normalized() : Vec2{1, 0};
    if (auto* rb = worm->GetComponent<engine::physics::Rigidbody2D>())
        rb->AddForce(push * wormVomitSpeed, engine::physics::ForceMode2D::Impulse);
    wormChildren.emplace_back(worm);
    if (auto* enemy = worm->GetComponent<life::EnemyBase>()) {
        enemy->SetAsBossSpawn();
        // Only on the train do worms also get the elite loadout; elsewhere they are just marked as
        // boss spawn.
        if (core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get(); train && train->IsInTrain())
            enemy->BecomeElite(train->GetBossSpawnEliteLoadout());
    }
}

void RottenCatAppleEnemyController::Update() {
    input = {};
    EnemyBase::Update();
    if (IsDestroying()) return;
    if (stunned) ResetPicture(true);
    // Clearing the list afterwards makes this a single pass rather than one every frame while
    // dead. Worms already dead or being destroyed are left alone.
    if (dead && !wormChildren.empty()) {
        for (const auto& worm : wormChildren) {
            engine::GameObject* w = worm.Get();
            if (!w || w->IsDestroying()) continue;
            if (auto* life = w->GetComponent<life::LifeBase>(); life && !life->GetDead())
                life->TakeDamage("Rovud", 999, {}, true, true);
        }
        wormChildren.clear();
    }
    const life::LifeBase* player = GetPlayerController();
    if (player && !dead && !stunned)
        if (engine::render::SpriteRenderer* sprite = GetSpriteRenderer())
            sprite->flipX = !(transform().Position().x < player->transform().Position().x);
}

void RottenCatAppleEnemyController::HashState(engine::StateHasher& hasher) const {
    BouncingEnemyBase::HashState(hasher);
    hasher.AddFloat(spinningTimer);
    hasher.AddInt(spinning_ ? 1 : 0);
    // Uses the live count because the list can hold stale entries until the next SpawnWorm.
    hasher.AddInt(LiveWorms());
}

}  // namespace combat::bosses
