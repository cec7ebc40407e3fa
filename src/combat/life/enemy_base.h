#pragma once
// EnemyBase: the base of every enemy and boss. On top of LifeBase it runs a
// small attack scheduler: the current attack's OnAttack is raised every frame
// until the attack method calls Cooldown() (or a touch calls HitCooldown()),
// then the attack's cooldown is waited out and the next attack chosen.
//
// Attacks are named in data as calls of the concrete enemy's registered
// methods (see docs/combat.md):
//   "attacks": [{"OnAttack": [{"component": "WalkerEnemy", "method": "AttackChase"}],
//                "Cooldown": 1, "HitCooldown": 0.5}]
#include <string>
#include <vector>

#include "combat/life/life_base.h"
#include "core/seams/combat_hazards.h"
#include "engine/object/event_list.h"
#include "engine/render/sprite.h"
#include "player/progress/elite_object.h"
#include "player/progress/loot_table_object.h"

namespace combat::life {

class EnemyBase : public LifeBase {
    SPROUT_COMPONENT(EnemyBase)
public:
    static constexpr float ELITE_GIANT_SCALE = 1.5f;
    static constexpr float ELITE_AGGRO_SPEED_MULTIPLIER = 1.5f;

    struct Attack {
        SPROUT_RECORD(Attack)
    public:
        engine::EventList OnAttack;
        float Cooldown = 0;     // wait after the attack ends normally
        float HitCooldown = 0;  // wait after touching a living thing; 0: touching does not end it

        static void Describe(engine::TypeBuilder<Attack>& t) {
            t.Field("OnAttack", &Attack::OnAttack).Field("Cooldown", &Attack::Cooldown).Field("HitCooldown", &Attack::HitCooldown);
        }

        // Raises OnAttack. The data-bound calls are resolved once to their
        // component and method, so the per-frame raise does no lookups.
        void Raise();

    private:
        struct Resolved {
            engine::Ref<engine::Component> component;
            const engine::MethodInfo* method = nullptr;
            void* self = nullptr;  // the component, cast to the method's class
            engine::MethodArg arg;
        };
        std::vector<Resolved> resolved_;
        bool resolvedOnce_ = false;
    };

    // --- settings ---
    std::string index;
    const engine::render::Sprite* portraitSprite = nullptr;
    const engine::render::Sprite* patternSprite = nullptr;
    bool bigInDialogue = false;
    bool boss = false;
    engine::Vec3 bossExplosionOffset{};
    std::string cutscene;  // the cutscene shown when a boss is met outside the train
    bool knockedInsteadOfDeath = false;
    int knockedLayer = 9;
    bool randomOrder = false;
    float startingCooldown = 0;
    float sightDistance = 0;
    std::vector<Attack> attacks;
    Attack introAttack;
    Attack wanderAttack;
    const engine::Template* forcedDrop = nullptr;
    const player::progress::LootTableObject* lootTableObject = nullptr;
    engine::EventList OnBossPopupSlideChange;
    engine::Ref<engine::GameObject> eliteRootTransform;
    const engine::Template* deathParticlesPrefab = nullptr;
    const engine::Template* bossExplosionPrefab = nullptr;
    const engine::Template* cutscenePopupPrefab = nullptr;
    const engine::Template* bossPopupPrefab = nullptr;
    const engine::Template* eliteDisplayPrefab = nullptr;

    EnemyBase();

    // --- overridden and new steps ---
    void Awake() override;
    void Start() override;  // before the first frame
    void Update() override;
    void Die() override;
    void DealContactDamage(LifeBase* target, float multiplier) override;
    void Hitstun(float stunTime) override;
    void BreakHitstun() override;
    core::seams::ThrownTool* UseTool(engine::Vec2 direction) override;
    virtual void HitCooldown();
    virtual void Introduced();
    virtual void BossDeathFakeout();

    // --- scheduler ---
    // Called by an attack method when its attack is over.
    void Cooldown();
    bool GetIntroduced() const { return introduced; }
    // One of the four diagonals, at random.
    engine::Vec3 GetRandomDirection() const;
    LifeBase* GetPlayerController() const { return playerController_.Get(); }
    engine::anim::Animator* GetAnimator() const { return animator_.Get(); }
    const Attack* GetCurrentAttack() const { return currentAttack_; }
    int GetAttackIndex() const { return attackIndex; }
    bool GetAttacking() const { return attacking; }
    float GetCooldown() const { return cooldown; }

    // --- elites ---
    void BecomeElite(const std::vector<const player::progress::EliteObject*>& elites);
    void SetupEliteProjectile(core::seams::EliteProjectile* projectile) const;
    void SetupEliteProjectile(engine::GameObject* projectile) const;
    void SetupEliteTool(core::seams::ThrownTool* tool) const;
    bool GetPoisonous() const { return elitePoison; }
    bool GetEliteGiant() const { return eliteGiant; }
    bool GetEliteAggro() const { return eliteAggro; }
    float GetEliteAttackMultiplier() const { return eliteAttackMultiplier; }
    const std::vector<const player::progress::EliteObject*>& GetEliteObjects() const { return eliteObjects; }

    // --- death and loot ---
    void DropLoot();
    const engine::Template* GetForcedDrop() const { return forcedDrop; }
    void SetAsBossSpawn() { isBossSpawn = true; }
    bool GetIsBossSpawn() const { return isBossSpawn; }
    void SetBossDeathFakeout(bool value) { bossDeathFakeout = value; }

    // --- identity and dialogue ---
    std::string GetName() const;
    std::string GetDescription() const;
    void SetIndex(std::string value) { index = std::move(value); }
    void SetDialogueSprite(const engine::render::Sprite* sprite) { portraitSprite = sprite; }
    const engine::render::Sprite* GetPortraitSprite() const { return portraitSprite; }
    const engine::render::Sprite* GetPatternSprite() const { return patternSprite; }
    bool GetBoss() const { return boss; }
    bool GetCutsceneDisplayed() const { return cutsceneDisplayed; }
    void CreateDialoguePopup(const std::string& dialogue);
    void StartMusic();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<EnemyBase>& t);

protected:
    bool CanExplodeOnDeath() const override { return !boss; }
    // The map says enemies are gone for good (its hostile flag is saved true).
    static bool CurrentMapPeaceful();
    void ChooseNextAttack();

    Attack* currentAttack_ = nullptr;
    int attackIndex = 0;
    bool attacking = false;
    float cooldown = 0;
    bool connectedBoss = false;
    bool bossDeathFakeout = false;
    bool introduced = false;
    bool cutsceneDisplayed = false;
    std::vector<const player::progress::EliteObject*> eliteObjects;
    std::vector<engine::Ref<engine::GameObject>> eliteDisplays_;
    bool eliteGiant = false;
    bool eliteAggro = false;
    bool elitePoison = false;
    float eliteAttackMultiplier = 1;
    bool isBossSpawn = false;

    engine::Ref<engine::anim::Animator> animator_;
    engine::Ref<LifeBase> playerController_;

private:
    int hurtId_ = -2, knockedId_ = -2;
    void SetAnimatorBool(int& id, const char* name, bool value);
};

}  // namespace combat::life
