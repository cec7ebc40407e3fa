/*
 * Drives a boss whose attacks are small state machines: each attack method is called again every
 * frame, keeps its progress in flags and timers, and ends by calling Cooldown. Update turns the
 * aim to the player and sets the facing, while FixedUpdate walks along the input that AttackRun
 * fills in. The teleported flag is shared by the attacks and must be cleared at their end, or the
 * next AttackTeleportRun would skip its vanishing. Defeat goes from Die to BossDeathFakeout, which
 * sets readyToJumpAway; from then on Update runs only JumpAwayStep until the boss has left the
 * view and is destroyed.
 */
#include "combat/conductor/conductor_onion_enemy_controller.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "combat/critters/critter_view.h"
#include "combat/enemies/random_pick.h"
#include "combat/hazards/projectile_controller.h"
#include "core/hub/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/progress/player_manager.h"

namespace combat::conductor {

SPROUT_REGISTER_COMPONENT(ConductorOnionEnemyController, EnemyBase)

using train::run::ConductorTeleportPointController;
using Self = ConductorOnionEnemyController;

namespace {

// Attacks repeat every frame, so a plain warning could flood the log. The set lives as long as the
// program and is shared by all instances, so each text is logged once.
void WarnOnce(const std::string& what) {
    static std::unordered_set<std::string> told;
    if (told.insert(what).second) engine::log::Warning(what);
}

core::hub::GameManager* Game() { return core::hub::GameManager::Instance(); }
// No game manager counts as no popup, so neither the introduction nor the exit waits forever.
bool PopupShowing() {
    core::hub::GameManager* game = Game();
    return game && game->GetCurrentPopup();
}

}  // namespace

void Self::Describe(engine::TypeBuilder<Self>& t) {
    t.Field("toolDistance", &Self::toolDistance)
        .Field("toolDelayTime", &Self::toolDelayTime)
        .Field("teleportTime", &Self::teleportTime)
        .Field("dashTime", &Self::dashTime)
        .Field("dashesPerAttack", &Self::dashesPerAttack)
        .Field("dashDistance", &Self::dashDistance)
        .Field("dashSpeed", &Self::dashSpeed)
        .Field("shurikens", &Self::shurikens)
        .Field("shurikenTime", &Self::shurikenTime)
        .Field("jumpDelay", &Self::jumpDelay)
        .Field("defaultSortingLayerName", &Self::defaultSortingLayerName)
        .Field("effectsSortingLayerName", &Self::effectsSortingLayerName)
        .Field("introDialogues", &Self::introDialogues)
        .Field("dieDialogues", &Self::dieDialogues)
        .Field("useToolAudio", &Self::useToolAudio)
        .Field("throwShurikenAudio", &Self::throwShurikenAudio)
        .Field("dashAudio", &Self::dashAudio)
        .Field("poofAudio", &Self::poofAudio)
        .Field("root", &Self::root)
        .Field("dashKatanaObject", &Self::dashKatanaObject)
        .Field("shurikenRoot", &Self::shurikenRoot)
        .Field("sortingGroup", &Self::sortingGroup)
        .Field("poofPrefab", &Self::poofPrefab)
        .Field("shurikenPrefab", &Self::shurikenPrefab)
        .Method("AttackIntro", &Self::AttackIntro)
        .Method("AttackRun", &Self::AttackRun)
        .Method("AttackTeleportRun", &Self::AttackTeleportRun)
        .Method("AttackDash", &Self::AttackDash)
        .Method("AttackShuriken", &Self::AttackShuriken);
}

void Self::Awake() {
    EnemyBase::Awake();
    col2D_ = gameObject()->GetComponent<engine::physics::Collider>();
    jumpDelayTimer = jumpDelay;
    if (engine::GameObject* katana = dashKatanaObject.Get()) katana->SetActive(false);
}

// False for a missing, disabled or trigger collider. AttackDash makes it a trigger and
// JumpAwayStep disables it, which is how both suspend the normal aiming and walking.
bool Self::ColliderSolid() const {
    const engine::physics::Collider* c = col2D_.Get();
    return c && c->enabled() && !c->isTrigger();
}

// An id of -2 means not looked up yet. Without an animator it stays -2, so the lookup can still
// happen later; a negative lookup result sets nothing.
void Self::SetAnimatorBool(int& id, const char* name, bool value) {
    engine::anim::Animator* a = GetAnimator();
    if (!a) return;
    if (id == -2) id = a->FindParameter(name);
    if (id >= 0) a->SetBool(id, value);
}

// --- every frame ------------------------------------------------------------

void Self::Update() {
    if (readyToJumpAway) {
        JumpAwayStep();
        return;
    }
    // Walking must be requested afresh each frame, as AttackRun does by copying aim; otherwise the
    // boss stands.
    input = {};
    const life::LifeBase* player = GetPlayerController();
    // Each condition freezes the aim. stopAiming holds it during the delay before a swing, and the
    // trigger collider keeps the direction that AttackDash sets.
    if (player && !dead && !stunned && !stopAiming && !UsingTool() && ColliderSolid()) {
        const engine::Vec3 d = player->transform().Position() - transform().Position();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Scales to length 1: an offset of (3, 4) has length 5 and gives (0.6, 0.8). When both
        // stand on the same spot the last aim stays, which avoids dividing by zero.
        if (length > 0.00001f) aim = {d.x / length, d.y / length, 0};
    }
    EnemyBase::Update();
    if (IsDestroying()) return;
    SetAnimatorBool(runningId_, "Running", input.x != 0 || input.y != 0);
    engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    engine::GameObject* visual = root.Get();
    // With aim.x at exactly 0 neither branch runs and the previous facing stays.
    if (aim.x > 0) {
        if (sprite) sprite->flipX = false;
        if (visual) visual->transform().SetLocalEulerAngles({0, 0, 0});
    } else if (aim.x < 0) {
        if (sprite) sprite->flipX = true;
        if (visual) visual->transform().SetLocalEulerAngles({0, 180, 0});
    }
}

void Self::FixedUpdate() {
    EnemyBase::FixedUpdate();
    // During a dash the collider is a trigger, so Move does not run against the velocity that
    // AttackDash sets.
    if (!readyToJumpAway && ColliderSolid()) Move({input.x, input.y}, 1);
}

// --- introduction -------------------------------------------------------------

void Self::Say(const ui::dialogue::Dialogue* line) {
    // A null or empty line opens nothing, so callers can pass on a pick without checking it.
    if (line && !line->IsEmpty()) CreateDialoguePopup(line->Index);
}

// The first call says the line; later calls wait until its popup has closed and then report
// Introduced. If nothing was said, the second call can finish at once.
void Self::AttackIntro() {
    if (introductionDialogueSaid) {
        if (!PopupShowing()) Introduced();
        return;
    }
    // Set before the early returns, so an empty dialogue list cannot hold up the introduction.
    introductionDialogueSaid = true;
    const player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    if (progress && progress->WasTrainBeat()) {
        Say(enemies::RandomPick(introDialogues, "ConductorOnionEnemyController introDialogues"));
        return;
    }
    // Kept for BossDeathFakeout, which chooses the parting line by it. A missing progress manager
    // also counts as a first meeting.
    firstTime = true;
    if (introDialogues.empty()) {
        WarnOnce("ConductorOnionEnemyController introDialogues is empty; nothing is said");
        return;
    }
    Say(&introDialogues.front());
}

// --- run and swing --------------------------------------------------------------

bool Self::WithinToolDistance() const {
    const life::LifeBase* player = GetPlayerController();
    if (!player) return false;
    const engine::Vec3 d = player->transform().Position() - transform().Position();
    // The reach grows with the boss: toolDistance 1 at x scale 1.5 reaches 1.5 units, compared as
    // 2.25 squared.
    const float reach = toolDistance * std::fabs(transform().LocalScale().x);
    return d.x * d.x + d.y * d.y <= reach * reach;
}

// Chases until the player is in reach, then locks the aim, waits and swings. Once stopAiming is
// set the distance no longer matters, so stepping away does not cancel the swing; it goes along
// the locked aim.
void Self::AttackRun() {
    stunResistant = true;
    if (!WithinToolDistance() && !stopAiming) {
        input = aim;
        return;
    }
    if (!stopAiming) {
        stopAiming = true;
        toolDelayTimer = toolDelayTime;
    }
    // The delay already counts in the call that starts it: with toolDelayTime 1 and frames of 0.25
    // the swing comes on the fourth call.
    toolDelayTimer -= engine::Time::deltaTime();
    if (toolDelayTimer > 0) return;
    toolDelayTimer = 0;
    UseTool({aim.x, aim.y});
    useToolAudio.Play();
    stopAiming = false;
    teleported = false;
    Cooldown();
    stunResistant = false;
}

// --- teleports ----------------------------------------------------------------------

void Self::SpawnPoof() {
    if (poofPrefab) engine::Instantiate(poofPrefab, transform().Position(), {}, gameObject()->parent());
}

// Clears the velocity too, so motion from before the jump does not carry on at the new place.
void Self::MoveTo(engine::Vec3 position) {
    transform().SetPosition(position);
    if (auto* rb = GetRB2D()) rb->SetVelocity({});
}

// The poof must come before the move, as it spawns at the current position. The camera focus is
// dropped so that it does not follow the boss to its far-off waiting place.
void Self::TeleportAway() {
    SpawnPoof();
    poofAudio.Play();
    if (auto* fire = GetFlammableController()) fire->PutOutFire();
    MoveTo(kAwayPosition);
    if (core::hub::GameManager* game = Game()) game->CameraSetSecondaryFocus(nullptr);
}

// Draws at random up to kTeleportTries times for a clear point other than the last one, then falls
// back to a scan in list order, which also finds a clear point the draws missed.
bool Self::TeleportToRandomPoint() {
    const std::vector<ConductorTeleportPointController*>& points = ConductorTeleportPointController::Instances;
    ConductorTeleportPointController* chosen = nullptr;
    const ConductorTeleportPointController* last = lastPoint_.Get();
    if (!points.empty()) {
        engine::Random& random = engine::Random::Shared();
        for (int i = 0; i < kTeleportTries && !chosen; ++i) {
            // The upper bound is exclusive: four points give indexes 0 to 3.
            ConductorTeleportPointController* p = points[static_cast<size_t>(random.RangeInt(0, static_cast<int>(points.size())))];
            if (p != last && p->IsClear()) chosen = p;
        }
        // The last used point is allowed when it is the only clear one.
        if (!chosen)
            for (ConductorTeleportPointController* p : points)
                if (p->IsClear()) chosen = p;
    } else {
        WarnOnce("ConductorOnionEnemyController: the car has no teleport points; the conductor stays where it is");
    }
    if (!chosen) {
        // Forgetting the last point lets the next attempt draw from all of them.
        lastPoint_ = nullptr;
        return false;
    }
    SpawnPoof();
    if (auto* fire = GetFlammableController()) fire->PutOutFire();
    MoveTo(chosen->transform().Position() + chosen->offset);
    if (core::hub::GameManager* game = Game()) game->CameraSetSecondaryFocus(gameObject());
    poofAudio.Play();
    // The second poof marks the arrival; the one before MoveTo marked the departure.
    SpawnPoof();
    lastPoint_ = chosen;
    return true;
}

// Vanishes, waits teleportTime out of sight, reappears, and then hands every further call to
// AttackRun, which clears teleported after its swing.
void Self::AttackTeleportRun() {
    if (teleported) {
        AttackRun();
        return;
    }
    if (!teleportPending_) {
        TeleportAway();
        teleportPending_ = true;
        teleportTimer = teleportTime;
        return;
    }
    teleportTimer -= engine::Time::deltaTime();
    if (teleportTimer > 0) return;
    teleportTimer = 0;
    teleportPending_ = false;
    // When no point is clear this stays false and the boss stays away; the next call begins a new
    // vanishing with a full wait.
    teleported = TeleportToRandomPoint();
}

// --- dash --------------------------------------------------------------------------------

void Self::SetSortingLayer(bool effects) {
    // A sorting group takes precedence; the sprite's own layer is changed only when there is no
    // group.
    const std::string& name = effects ? effectsSortingLayerName : defaultSortingLayerName;
    if (auto* group = sortingGroup.Get())
        group->SetSortingLayer(name);
    else if (auto* sprite = GetSpriteRenderer())
        sprite->SetSortingLayer(name);
}

// Vanishes for one dashTime, then makes dashesPerAttack crossings of one dashTime each. With 3
// dashes and a dashTime of 1 that is about four seconds before the boss reappears at a point.
void Self::AttackDash() {
    engine::physics::Rigidbody2D* rb = GetRB2D();
    if (!dashing_) {
        dashing_ = true;
        TeleportAway();
        teleported = true;
        dashTimer = dashTime;
        dashesLeft = dashesPerAttack;
        // As a trigger the collider no longer blocks, and ColliderSolid turns false, which leaves
        // aim and velocity to this method.
        if (auto* c = col2D_.Get()) c->SetIsTrigger(true);
        // Drawn once per attack, so all its dashes start from the same side.
        dashSide = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        SetAnimatorBool(jumpingId_, "Jumping", true);
        if (engine::GameObject* katana = dashKatanaObject.Get()) katana->SetActive(true);
        if (auto* held = GetActiveItemSpriteRenderer()) held->SetEnabled(false);
        invincible = true;
        SetSortingLayer(true);
    } else if (dashTimer <= 0 && dashesLeft > 0) {
        SpawnPoof();
        const life::LifeBase* player = GetPlayerController();
        const engine::Vec3 at = player ? player->transform().Position() : transform().Position();
        // Starts level with the player's position at this moment and does not follow it
        // afterwards. With dashSide 1 and the defaults it begins 12 units to the right and moves
        // left at 5.
        MoveTo(at + engine::Vec3{dashSide * dashDistance, 0, 0});
        dashAudio.Play();
        SpawnPoof();
        --dashesLeft;
        dashTimer = dashTime;
    }
    // The start and each new crossing run on into their first period.
    if (dashTimer > 0) {
        dashTimer -= engine::Time::deltaTime();
        // Set again on each call, because MoveTo has zeroed the velocity at the start of every
        // crossing.
        if (rb) rb->SetVelocity({-dashSpeed * dashSide, 0});
        aim = {-dashSide, 0, 0};
        return;
    }
    // Reached with dashes left only when dashTime is zero or less; each call then makes one
    // crossing.
    if (dashesLeft > 0) return;
    dashing_ = false;
    if (rb) rb->SetVelocity({});
    SetAnimatorBool(jumpingId_, "Jumping", false);
    if (engine::GameObject* katana = dashKatanaObject.Get()) katana->SetActive(false);
    // Comes before the collider turns solid again, so that the boss becomes solid at a clear point
    // if there is one, not where the last crossing ended.
    TeleportToRandomPoint();
    teleported = false;
    if (auto* c = col2D_.Get()) c->SetIsTrigger(false);
    if (auto* held = GetActiveItemSpriteRenderer()) held->SetEnabled(true);
    invincible = false;
    SetSortingLayer(false);
    Cooldown();
}

// --- shurikens -------------------------------------------------------------------------

void Self::ThrowShuriken() {
    // Without a prefab nothing is thrown and no sound plays, but AttackShuriken still counts the
    // throw.
    if (!shurikenPrefab) return;
    const engine::GameObject* from = shurikenRoot.Get();
    const engine::Vec3 at = from ? from->transform().Position() : transform().Position();
    engine::GameObject* star = engine::Instantiate(shurikenPrefab, at, {}, gameObject()->parent());
    if (!star) return;
    star->transform().SetLocalScale({1, 1, 1});
    SetupEliteProjectile(star);
    if (auto* projectile = star->GetComponent<hazards::ProjectileController>())
        if (const life::LifeBase* player = GetPlayerController()) projectile->AimAtPlayer(player->gameObject());
    throwShurikenAudio.Play();
}

// Repeats teleport, wait, throw, wait. With 3 shurikens and a shurikenTime of 1.5 the throws come
// at about 1.5, 4.5 and 7.5 seconds and the attack ends at 9.
void Self::AttackShuriken() {
    const float dt = engine::Time::deltaTime();
    if (!throwing_) {
        throwing_ = true;
        teleported = true;
        shurikenTimer = shurikenTime;
        shurikensLeft = shurikens;
        // The result is not needed: with no clear point it throws from where it stands.
        TeleportToRandomPoint();
        return;
    }
    if (shurikenTimer > 0) {
        shurikenTimer -= dt;
        if (shurikenTimer > 0) return;
        shurikenCooldown = shurikenTime;
        --shurikensLeft;
        ThrowShuriken();
        return;
    }
    shurikenCooldown -= dt;
    if (shurikenCooldown > 0) return;
    shurikenCooldown = 0;
    // Tested only after the pause that follows a throw, so the last star gets its pause too, and a
    // count of zero still throws one.
    if (shurikensLeft <= 0) {
        throwing_ = false;
        teleported = false;
        Cooldown();
        return;
    }
    TeleportToRandomPoint();
    shurikenTimer = shurikenTime;
}

// --- defeat ------------------------------------------------------------------------------

void Self::Die() {
    // Must precede the base call, so that the base death already finds the fake-out switched on.
    SetBossDeathFakeout(true);
    EnemyBase::Die();
    if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance()) progress->TrainBeat();
}

void Self::BossDeathFakeout() {
    // Only ever lowers the health: 40 becomes 1, while 1 or less is kept.
    CurrentHealth(health > 1 ? 1 : health);
    invulnerable = true;
    BreakHitstun();
    if (firstTime) {
        if (dieDialogues.empty())
            WarnOnce("ConductorOnionEnemyController dieDialogues is empty; nothing is said");
        else
            Say(&dieDialogues.front());
    } else {
        Say(enemies::RandomPick(dieDialogues, "ConductorOnionEnemyController dieDialogues"));
    }
    // From the next Update on, this replaces the whole normal frame, attacks and aiming included.
    readyToJumpAway = true;
    jumpDelayTimer = jumpDelay;
}

// Runs once per frame: waits for the parting line to close, lets jumpDelay pass, then rises until
// out of view.
void Self::JumpAwayStep() {
    if (PopupShowing()) return;
    if (auto* c = col2D_.Get(); c && c->enabled()) c->SetEnabled(false);
    if (jumpDelayTimer > 0) {
        jumpDelayTimer -= engine::Time::deltaTime();
        return;
    }
    SetSortingLayer(true);
    // Upwards at half the dash speed, 2.5 with the default of 5.
    if (auto* rb = GetRB2D()) rb->SetVelocity({0, dashSpeed * 0.5f});
    SetAnimatorBool(jumpingId_, "Jumping", true);
    engine::Rect view;
    engine::Rect bounds;
    const engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    if (!sprite || !sprite->WorldBounds(bounds)) {
        const engine::Vec2 at = transform().Position().xy();
        // Without sprite bounds the position stands in as a rectangle of zero size, so the view
        // test still works.
        bounds = {at.x, at.y, 0, 0};
    }
    // With no view to test against the boss is removed at once, so it cannot linger.
    if (!critters::LogicalView(view) || !critters::Overlaps(view, bounds)) engine::GameObject::Destroy(gameObject());
}

void Self::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    // Each flag has its own bit, so combinations stay distinct: a dash in progress sets teleported
    // as well and gives 1 + 2 = 3.
    hasher.AddInt((teleported ? 1 : 0) | (dashing_ ? 2 : 0) | (throwing_ ? 4 : 0) | (readyToJumpAway ? 8 : 0) |
                  (stopAiming ? 16 : 0));
    hasher.AddInt(dashesLeft);
    hasher.AddInt(shurikensLeft);
}

}  // namespace combat::conductor
