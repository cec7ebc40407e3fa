/*
 * Runs an enemy from its introduction through its attacks to its death, on top of LifeBase. Update
 * raises the current attack on each frame while no cooldown is running, and the raised methods are
 * expected to call back into Introduced, Cooldown or HitCooldown to move things on. When a
 * cooldown ends, ChooseNextAttack picks the next entry of the list. A boss also connects itself to
 * the game and opens its popup, and its death is handed to an explosion object. BecomeElite
 * changes the stats and sets flags that later reach contact damage, tools and projectiles.
 */
#include "combat/life/enemy_base.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/hub/game_manager.h"
#include "core/seams/combat_bosses.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/persistence_save.h"
#include "core/seams/player_character.h"
#include "core/seams/train_run.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_dialogue.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/progress/player_manager.h"

namespace combat::life {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_RECORD(EnemyBase::Attack)
SPROUT_REGISTER_COMPONENT(EnemyBase, LifeBase)

// --- attacks ------------------------------------------------------------------

void EnemyBase::Attack::Raise() {
    // The bound calls are looked up by name on the first raise only, and later raises use the
    // stored component, method and argument. A binding that fails here is left out for good, even
    // if its target appears later.
    if (!resolvedOnce_) {
        resolvedOnce_ = true;
        for (const engine::BoundCall& call : OnAttack.Bound()) {
            engine::GameObject* target = call.target.Get();
            engine::Component* c = target ? target->GetComponent(call.component) : nullptr;
            const engine::MethodInfo* m = c ? c->Type().FindMethod(call.method) : nullptr;
            if (!m) {
                // Told once here rather than on every frame the attack runs.
                engine::log::Warning("attack: " + (target ? "\"" + target->name() + "\"" : std::string("a missing object")) +
                                     " has no " + call.component + "." + call.method + "; the call is skipped");
                continue;
            }
            resolved_.push_back({c, m, c->Type().castComponent(c), call.arg});
        }
    }
    // Listeners may be added by code at any time; then the engine raises the whole list.
    if (OnAttack.ListenerCount() > OnAttack.BoundCount()) {
        OnAttack.Invoke();
        // Invoke has already run the bound calls along with the code listeners, so going on to the
        // loop would run them twice.
        return;
    }
    for (size_t i = 0; i < resolved_.size(); ++i) {
        const Resolved& r = resolved_[i];
        // An earlier call in the same loop may have destroyed this target, so the handle is
        // checked right before use.
        if (engine::Component* c = r.component.Get(); c && !c->IsDestroying()) r.method->call(r.self, r.arg);
    }
}

// --- set-up -------------------------------------------------------------------

EnemyBase::EnemyBase() {
    health = 4;
    speed = 4;
}

void EnemyBase::Describe(engine::TypeBuilder<EnemyBase>& t) {
    t.Field("index", &EnemyBase::index)
        .Field("portraitSprite", &EnemyBase::portraitSprite)
        .Field("patternSprite", &EnemyBase::patternSprite)
        .Field("bigInDialogue", &EnemyBase::bigInDialogue)
        .Field("boss", &EnemyBase::boss)
        .Field("bossExplosionOffset", &EnemyBase::bossExplosionOffset)
        .Field("cutscene", &EnemyBase::cutscene)
        .Field("knockedInsteadOfDeath", &EnemyBase::knockedInsteadOfDeath)
        .Field("knockedLayer", &EnemyBase::knockedLayer)
        .Field("randomOrder", &EnemyBase::randomOrder)
        .Field("startingCooldown", &EnemyBase::startingCooldown)
        .Field("sightDistance", &EnemyBase::sightDistance)
        .Field("attacks", &EnemyBase::attacks)
        .Field("introAttack", &EnemyBase::introAttack)
        .Field("wanderAttack", &EnemyBase::wanderAttack)
        .Field("forcedDrop", &EnemyBase::forcedDrop)
        .Field("lootTableObject", &EnemyBase::lootTableObject)
        .Field("OnBossPopupSlideChange", &EnemyBase::OnBossPopupSlideChange)
        .Field("eliteRootTransform", &EnemyBase::eliteRootTransform)
        .Field("deathParticlesPrefab", &EnemyBase::deathParticlesPrefab)
        .Field("bossExplosionPrefab", &EnemyBase::bossExplosionPrefab)
        .Field("cutscenePopupPrefab", &EnemyBase::cutscenePopupPrefab)
        .Field("bossPopupPrefab", &EnemyBase::bossPopupPrefab)
        .Field("eliteDisplayPrefab", &EnemyBase::eliteDisplayPrefab)
        .Method("Cooldown", &EnemyBase::Cooldown)
        .Method("HitCooldown", &EnemyBase::HitCooldown)
        .Method("Introduced", &EnemyBase::Introduced)
        .Method("DropLoot", &EnemyBase::DropLoot)
        .Method("StartMusic", &EnemyBase::StartMusic)
        .Method("SetAsBossSpawn", &EnemyBase::SetAsBossSpawn)
        .Method("BossDeathFakeout", &EnemyBase::BossDeathFakeout);
}

void EnemyBase::Awake() {
    LifeBase::Awake();
    animator_ = gameObject()->GetComponentInChildren<engine::anim::Animator>(true);
    // A positive value makes Update count down first, which also holds back the intro attack;
    // ChooseNextAttack then steps from -1 to 0, or draws at random under randomOrder. A negative
    // value skips the countdown, and Update itself moves the index to 0.
    if (startingCooldown != 0) {
        cooldown = startingCooldown;
        attackIndex = -1;  // the first countdown selects attack 0
    }
    // A 0 cooldown makes an attack repeat, so in a list of several it would
    // hold the rotation for ever. Told once per enemy kind.
    if (attacks.size() >= 2) {
        for (size_t i = 0; i < attacks.size(); ++i) {
            if (attacks[i].Cooldown > 0) continue;
            static std::unordered_set<std::string> warned;
            // Enemies made from one template share its name in the warned set, so a whole wave
            // gives one warning. An enemy without a template goes by its own name.
            const engine::Template* from = gameObject()->sourceTemplate();
            const std::string kind = from ? from->name() : gameObject()->name();
            if (warned.insert(kind).second)
                engine::log::Warning("EnemyBase \"" + kind + "\": attack " + std::to_string(i) + " of " +
                                     std::to_string(attacks.size()) +
                                     " has a 0 cooldown; it repeats and the later attacks never run");
            break;
        }
    }
}

// The map is peaceful only if it has a hostileIdentifier and the save store answers true for it. A
// missing game, map or store counts as hostile, so the enemies stay.
bool EnemyBase::CurrentMapPeaceful() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    const core::hub::MapObject* map = game ? game->GetCurrentMapObject() : nullptr;
    if (!map || map->hostileIdentifier.empty()) return false;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(map->hostileIdentifier, false, false);
}

void EnemyBase::Start() {
    if (boss) {
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CameraSetSecondaryFocus(gameObject());
        OnBossPopupSlideChange.AddListener([this] { StartMusic(); }, this);
    }
    // An intro attack with no listeners has nothing that could end it by calling Introduced, so
    // the enemy skips it.
    if (!introduced && introAttack.OnAttack.ListenerCount() == 0) Introduced();
    if (CurrentMapPeaceful()) engine::GameObject::Destroy(gameObject());
}

// --- every frame ----------------------------------------------------------------

void EnemyBase::Update() {
    LifeBase::Update();
    core::hub::GameManager* game = core::hub::GameManager::Instance();

    // An open popup holds back both steps below, and the two flags let each happen once per boss.
    if (boss && introduced && game && !game->GetCurrentPopup()) {
        if (!connectedBoss) {
            connectedBoss = true;
            game->ConnectBoss(this);
        }
        if (!cutsceneDisplayed) {
            // Set before the popup service or prefab is checked, so a missing one is not tried
            // again on later frames. In the train the boss popup also needs its prefab.
            cutsceneDisplayed = true;
            core::seams::CutscenePopups* popups = core::base::Seam<core::seams::CutscenePopups>::Get();
            if (!core::seams::InTrain()) {
                if (popups) popups->OpenBossCutscene(cutscenePopupPrefab, cutscene, this);
            } else if (bossPopupPrefab && popups) {
                popups->OpenBoss(bossPopupPrefab, this, GetName(), GetDescription(), portraitSprite);
            }
        }
    }

    // The search repeats each frame until a player is connected. The frame that finds one returns
    // as well, so cooldowns and attacks begin on the next. The cast gives null for a connected
    // player that is not a LifeBase, and the search goes on.
    if (!playerController_) {
        player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
        playerController_ = progress ? dynamic_cast<LifeBase*>(progress->GetConnectedPlayer()) : nullptr;
        return;
    }

    const float dt = engine::Time::deltaTime();
    // The attack is raised again on each frame until something sets a cooldown above 0. Death and
    // hitstun stop the raising, but a cooldown already running still counts down in the branch
    // below.
    if (cooldown <= 0 && !dead && !stunned) {
        if (!introduced) {
            currentAttack_ = &introAttack;
            // Holds for the whole introduction; Introduced takes it back.
            invulnerable = true;
        } else if (attacks.empty()) {
            currentAttack_ = &wanderAttack;
        } else {
            bool outOfSight = false;
            // Sight is tested only between attacks, so one under way goes on when the player runs
            // out of range. A distance of 0 means no limit, and a negative one makes the enemy
            // wander whenever it is not attacking. Squares are compared to save a root: at
            // distance 5, a player 3 across and 4 up gives 25 against 25 and is still seen.
            if (!attacking && sightDistance != 0) {
                Vec2 delta = playerController_->transform().Position().xy() - transform().Position().xy();
                outOfSight = sightDistance < 0 || delta.SqrLength() > sightDistance * sightDistance;
            }
            if (outOfSight) {
                currentAttack_ = &wanderAttack;
            } else {
                // A negative starting cooldown leaves the index before the list.
                if (attackIndex < 0 || attackIndex >= static_cast<int>(attacks.size())) attackIndex = 0;
                currentAttack_ = &attacks[static_cast<size_t>(attackIndex)];
                attacking = true;
            }
        }
        currentAttack_->Raise();
    } else if (cooldown > 0) {
        cooldown -= dt;
        // An aggressive elite loses the frame time twice, so a cooldown of 1 second lasts half a
        // second.
        if (eliteAggro) cooldown -= dt;
        // The choice is made on the frame the countdown ends, and the attack is first raised on
        // the next one.
        if (cooldown <= 0 && !attacks.empty()) ChooseNextAttack();
    }
}

// Needs a list that is not empty, which Update checks. In order, three attacks run 0, 1, 2 and 0
// again; at random, the same attack may come twice in a row.
void EnemyBase::ChooseNextAttack() {
    const int count = static_cast<int>(attacks.size());
    if (randomOrder)
        attackIndex = engine::Random::Shared().RangeInt(0, count);
    else
        attackIndex = attackIndex + 1 >= count ? 0 : attackIndex + 1;
}

void EnemyBase::Cooldown() {
    if (!currentAttack_) return;
    attacking = false;
    // attackIndex stays as it is here, since the next attack is chosen only when a countdown ends.
    // With a cooldown of 0 there is none, and the same attack is raised again.
    cooldown = currentAttack_->Cooldown;
}

void EnemyBase::HitCooldown() {
    // A HitCooldown of 0 means that a hit does not interrupt the attack.
    if (!currentAttack_ || currentAttack_->HitCooldown == 0) return;
    cooldown = currentAttack_->HitCooldown;
    attacking = false;
}

void EnemyBase::Introduced() {
    if (introduced) return;
    introduced = true;
    invulnerable = false;
    // After an intro attack this is that attack, so its own cooldown passes before the regular
    // ones start. If no attack has been picked yet, a startingCooldown is left alone.
    if (currentAttack_) {
        attacking = false;
        cooldown = currentAttack_->Cooldown;
    }
}

// Gives one of the four diagonals with length 1, such as (0.707, -0.707). Both parts are drawn
// from -1, 0 and 1, and 4 of the 9 pairs are diagonal.
Vec3 EnemyBase::GetRandomDirection() const {
    engine::Random& random = engine::Random::Shared();
    int x = 0, y = 0;
    for (int tries = 0; tries < 7 && (x == 0 || y == 0); ++tries) {
        x = random.RangeInt(-1, 2);
        y = random.RangeInt(-1, 2);
    }
    // Seven failed draws happen about 1.6 times in 100. Then x is fixed at 1 and only y is drawn
    // again, so the direction leads to the right.
    if (x == 0 || y == 0) {
        x = 1;
        do y = random.RangeInt(-1, 2);
        while (y == 0);
    }
    const float inv = 1.0f / std::sqrt(2.0f);
    return {static_cast<float>(x) * inv, static_cast<float>(y) * inv, 0};
}

// --- damage -------------------------------------------------------------------

void EnemyBase::DealContactDamage(LifeBase* target, float /*multiplier*/) {
    // The multiplier passed in is not used; the enemy's own elite multiplier takes its place.
    LifeBase::DealContactDamage(target, eliteAttackMultiplier);
    if (!target) return;
    // Touching a target counts as a hit, so the current attack may end here.
    HitCooldown();
    if (elitePoison && target->gameObject()->CompareTag("Player"))
        if (auto* poisonable = dynamic_cast<core::seams::Poisonable*>(target)) poisonable->Poison();
}

core::seams::ThrownTool* EnemyBase::UseTool(Vec2 direction) {
    core::seams::ThrownTool* tool = LifeBase::UseTool(direction);
    if (tool) SetupEliteTool(tool);
    return tool;
}

void EnemyBase::SetupEliteTool(core::seams::ThrownTool* tool) const {
    // Null is allowed, as it is in the projectile version, so callers can pass on a failed lookup.
    if (!tool) return;
    const player::progress::DynamicSpriteController* feedback = dynamicSprite_.Get();
    tool->SetEliteValues(eliteAttackMultiplier, feedback ? feedback->GetTint() : engine::Color::White(),
                         eliteGiant ? ELITE_GIANT_SCALE : 1.0f, elitePoison);
}

// Works as for tools, with one more factor for the flying speed. An enemy that is neither giant
// nor aggressive passes 1 for scale and force.
void EnemyBase::SetupEliteProjectile(core::seams::EliteProjectile* projectile) const {
    if (!projectile) return;
    const player::progress::DynamicSpriteController* feedback = dynamicSprite_.Get();
    projectile->SetEliteValues(eliteAttackMultiplier, feedback ? feedback->GetTint() : engine::Color::White(),
                               eliteGiant ? ELITE_GIANT_SCALE : 1.0f,
                               eliteAggro ? ELITE_AGGRO_SPEED_MULTIPLIER : 1.0f, elitePoison);
}

void EnemyBase::SetupEliteProjectile(engine::GameObject* projectile) const {
    SetupEliteProjectile(core::base::FindOn<core::seams::EliteProjectile>(projectile));
}

void EnemyBase::SetAnimatorBool(int& id, const char* name, bool value) {
    engine::anim::Animator* animator = animator_.Get();
    if (!animator) return;
    // -2 marks a name not looked up yet. The result is kept in the caller's id, and if it is
    // negative, later calls skip the animator. Each parameter therefore needs an id of its own.
    if (id == -2) id = animator->FindParameter(name);
    if (id >= 0) animator->SetBool(id, value);
}

void EnemyBase::Hitstun(float stunTime) {
    LifeBase::Hitstun(stunTime);
    SetAnimatorBool(hurtId_, "Hurt", true);
}

// Death by a blow waits for the end of the stun: an enemy with no health left goes on to Die here
// instead of being freed.
void EnemyBase::BreakHitstun() {
    if (CurrentHealth() != 0)
        stunned = false;
    else
        Die();
    // Read after Die, which clears stunned for a knocked enemy, so its Hurt pose ends too.
    SetAnimatorBool(hurtId_, "Hurt", stunned);
}

// --- death and loot -------------------------------------------------------------

void EnemyBase::Die() {
    LifeBase::Die();
    if (core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get(); train && train->IsInTrain()) {
        // Enemies marked as boss spawns are left out of the kill count. A boss pays one ticket
        // more than the loop number, so loop 0 gives 1 and loop 2 gives 3.
        if (!isBossSpawn) train->AddKill();
        if (boss)
            if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance())
                progress->AddInventoryTickets(train->GetLoop() + 1);
    }

    // A knocked enemy stays in the scene on its new layer, so it drops no loot and leaves no
    // particles.
    if (knockedInsteadOfDeath) {
        SetAnimatorBool(knockedId_, "Knocked", true);
        gameObject()->SetLayer(knockedLayer);
        stunned = false;
        return;
    }

    const Vec3 position = transform().Position();
    if (boss) {
        engine::GameObject* burst = bossExplosionPrefab ? engine::Instantiate(bossExplosionPrefab, position, {}) : nullptr;
        if (core::seams::BossExplosion* explosion = core::base::FindOn<core::seams::BossExplosion>(burst)) {
            // The offset grows with the boss; a boss mirrored by a negative scale
            // mirrors its sideways part only, so the burst stays above it.
            const float sx = transform().LocalScale().x;
            // With a scale of -2 across and an offset of (1, 3, 0), this gives (2, 6, 0), and the
            // call below passes (-2, 6, 0).
            const Vec3 offset = bossExplosionOffset * std::fabs(sx);
            explosion->Setup(this, {sx < 0 ? -offset.x : offset.x, offset.y, offset.z}, damageAudio, bossDeathFakeout);
            if (auto* rb = rb2d_.Get()) {
                // Stops the body where it is, since the object stays in the scene after this
                // return. Neither DropLoot nor Destroy is reached on this path.
                rb->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
                rb->SetVelocity({});
            }
            return;
        }
        // Without a working burst nothing would ever end the fight and the boss
        // would stay on the field dead; it goes like any enemy.
        if (burst) engine::GameObject::Destroy(burst);
        engine::log::Warning("EnemyBase \"" + gameObject()->name() + "\": " +
                             (bossExplosionPrefab ? "bossExplosionPrefab '" + bossExplosionPrefab->name() +
                                                        "' has no boss explosion component"
                                                  : std::string("a boss without bossExplosionPrefab")));
    }

    // DropLoot reads the object's position, so it comes before Destroy.
    DropLoot();
    if (deathParticlesPrefab) engine::Instantiate(deathParticlesPrefab, position, {});
    engine::GameObject::Destroy(gameObject());
}

void EnemyBase::DropLoot() {
    if (lootTableObject) lootTableObject->SpawnDrop(transform().Position(), {}, forcedDrop);
}

void EnemyBase::BossDeathFakeout() {
    if (health > 0) CurrentHealth(1);
    invulnerable = true;
    // Goes through the same test as the end of any stun: the boss is freed, or goes on to Die if
    // its health reads 0.
    BreakHitstun();
}

// --- elites -------------------------------------------------------------------

void EnemyBase::BecomeElite(const std::vector<const player::progress::EliteObject*>& elites) {
    // The effects build on the current scale, speed, tint and health, so a second call with elites
    // would stack on top of the first.
    eliteObjects = elites;
    engine::GameObject* root = eliteRootTransform.Get();
    const float rootHeight = root ? root->transform().LocalPosition().y : 0.0f;
    engine::GameObject* effectRoot = trinketEffectRoot.Get();
    if (elites.empty()) {
        if (effectRoot) effectRoot->transform().SetLocalPosition({0, rootHeight, 0});
        return;
    }
    for (size_t i = 0; i < elites.size(); ++i) {
        const player::progress::EliteObject* elite = elites[i];
        if (!elite) continue;
        if (root && eliteDisplayPrefab) {
            if (engine::GameObject* badge = engine::Instantiate(eliteDisplayPrefab, root)) {
                // Badges stand 0.25 apart by their place in the list, and a null entry leaves its
                // place empty.
                badge->transform().SetLocalPosition({0.25f * static_cast<float>(i), 0, 0});
                if (auto* sprite = badge->GetComponentInChildren<engine::render::SpriteRenderer>(true))
                    sprite->sprite = elite->Icon;
                eliteDisplays_.push_back(badge);
            }
        }
        if (elite->Tint)
            if (auto* feedback = dynamicSprite_.Get()) {
                // Each tint is averaged with the one before it, so the last counts most: after two
                // elites it makes up half the colour, the first a quarter and the enemy's own a
                // quarter.
                const engine::Color a = feedback->GetTint(), b = elite->TintColor;
                feedback->SetTint({(a.r + b.r) * 0.5f, (a.g + b.g) * 0.5f, (a.b + b.b) * 0.5f, (a.a + b.a) * 0.5f});
            }
        switch (elite->eliteType) {
            case player::progress::EliteType::Poison: elitePoison = true; break;
            case player::progress::EliteType::Aggro:
                eliteAggro = true;
                speed *= ELITE_AGGRO_SPEED_MULTIPLIER;
                break;
            case player::progress::EliteType::Giant: {
                eliteGiant = true;
                Vec3 s = transform().LocalScale();
                // Multiplied rather than set, so an enemy mirrored by a negative x stays mirrored.
                transform().SetLocalScale({s.x * ELITE_GIANT_SCALE, s.y * ELITE_GIANT_SCALE, 1});
                break;
            }
            // This type has no flag of its own; it works through the health and attack multipliers
            // below, which apply to each type.
            case player::progress::EliteType::Tank: break;
        }
        // Rounded up, so 1.5 times 5 health gives 8, and a small positive multiplier cannot bring
        // it down to 0.
        SetMaxHealth(static_cast<int>(std::ceil(elite->HealthMultiplier * static_cast<float>(health))));
        SetCurrentHealth(health);
        eliteAttackMultiplier *= elite->AttackMultiplier;
    }
    if (root) {
        Vec3 p = root->transform().LocalPosition();
        // Moves the root left by half the row's width to centre it: three badges at 0, 0.25 and
        // 0.5 need -0.25. The list is not empty here, so the subtraction cannot wrap around.
        root->transform().SetLocalPosition({-0.125f * static_cast<float>(elites.size() - 1), p.y, p.z});
    }
    // Raised by 0.25 over the height used without elites, to make room for the badges.
    if (effectRoot) effectRoot->transform().SetLocalPosition({0, rootHeight + 0.25f, 0});
}

// --- identity and dialogue --------------------------------------------------------

std::string EnemyBase::GetName() const {
    // Without an index the key would be just the suffix. An index of "fork" looks up "fork_name".
    if (index.empty()) return {};
    return engine::i18n::Localization::Main().Translate(index + "_name");
}

std::string EnemyBase::GetDescription() const {
    if (index.empty()) return {};
    return engine::i18n::Localization::Main().Translate(index + "_description");
}

void EnemyBase::CreateDialoguePopup(const std::string& dialogue) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // A line spoken while another popup is open is dropped, not queued.
    if (game && game->GetCurrentPopup()) return;
    if (core::seams::DialoguePopups* popups = core::base::Seam<core::seams::DialoguePopups>::Get())
        popups->OpenDialogue(dialoguePopupPrefab, dialogue, GetName(), portraitSprite, patternSprite, bigInDialogue);
}

// A boss reaches this through the listener added in Start, when its popup changes slides.
void EnemyBase::StartMusic() {
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->MapLoaderPlayMusic();
}

void EnemyBase::HashState(engine::StateHasher& hasher) const {
    LifeBase::HashState(hasher);
    hasher.AddInt(attackIndex);
    hasher.AddFloat(cooldown);
    // Each flag has its own bit, so no two combinations give the same number: introduced and
    // connected make 6.
    hasher.AddInt((attacking ? 1 : 0) | (introduced ? 2 : 0) | (connectedBoss ? 4 : 0) | (cutsceneDisplayed ? 8 : 0));
}

}  // namespace combat::life
