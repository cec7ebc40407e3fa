#pragma once
// A running game for combat tests: the managers, a physics world stepped at
// 50 Hz (one physics step per frame), and stand-ins for the parts that later
// modules provide: the player character, the thrown tool, the flame and the
// train mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/life/enemy_base.h"
#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "core/seams/combat_bosses.h"
#include "core/seams/player_character.h"
#include "core/seams/player_crops.h"
#include "core/seams/train_run.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/active_item_object.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"

namespace combat::life::test {

// The player character as combat sees it: a LifeBase that connects to the
// progress and can be poisoned.
class TestPlayer : public LifeBase, public core::seams::PlayerCharacter, public core::seams::Poisonable {
    SPROUT_COMPONENT(TestPlayer)
public:
    int poisoned = 0;
    bool walk = false;  // Move(input, 1) every physics step, like the real controller
    engine::Vec2 input{};
    void Start() override { player::progress::PlayerManager::Instance()->ConnectPlayer(this); }
    void FixedUpdate() override {
        LifeBase::FixedUpdate();
        if (walk) Move(input, 1);
    }
    bool IsDead() const override { return dead; }
    bool IsStunned() const override { return stunned; }
    void SetMaxHealthAndHeal(int maxHealth) override {
        health = maxHealth;
        SetCurrentHealth(maxHealth);
    }
    void Poison() override { ++poisoned; }
};

// A thrown tool that only records what it was given.
class TestTool : public engine::Component, public core::seams::ThrownTool {
    SPROUT_COMPONENT(TestTool)
public:
    const player::progress::ToolProperties* properties = nullptr;
    engine::Vec2 impulse{};
    std::string thrownTag;
    engine::Ref<engine::GameObject> thrower;
    float damageMultiplier = 1;
    engine::Color tint = engine::Color::White();
    bool poison = false;
    bool eliteSet = false;
    void Setup(const player::progress::ToolProperties& p, engine::Vec2 i, const std::string& tag, engine::GameObject* t) override {
        properties = &p;
        impulse = i;
        thrownTag = tag;
        thrower = t;
        gameObject()->SetTag(tag);
    }
    void SetEliteValues(float m, engine::Color c, float, bool p) override {
        damageMultiplier = m;
        tint = c;
        poison = p;
        eliteSet = true;
    }
    void Die() override { engine::GameObject::Destroy(gameObject()); }
};

// A flame that is lit as soon as it exists (unless told otherwise).
class TestFlame : public engine::Component, public core::seams::Flame {
    SPROUT_COMPONENT(TestFlame)
public:
    bool lit = true;
    void SetupFlame(FlammableController*, engine::Vec2, bool) override {}
    bool IsLit() const override { return lit; }
};

// A boss death burst that only records how it was set up.
class TestBurst : public engine::Component, public core::seams::BossExplosion {
    SPROUT_COMPONENT(TestBurst)
public:
    engine::Ref<engine::GameObject> boss;
    engine::Vec3 offset{};
    bool fakeout = false;
    bool setUp = false;
    void Setup(EnemyBase* b, engine::Vec3 o, const audio::fmod::FMODAudio&, bool f) override {
        boss = b ? b->gameObject() : nullptr;
        offset = o;
        fakeout = f;
        setUp = true;
    }
};

// The attack methods of a test enemy: each raise appends its letter; an
// attack lasts `frames` raises and then calls Cooldown().
class TestAttacker : public engine::Component {
    SPROUT_COMPONENT(TestAttacker)
public:
    std::string log;
    int frames = 1;
    int introFrames = 1;
    void AttackA() { Run('A'); }
    void AttackB() { Run('B'); }
    void AttackC() { Run('C'); }
    void Wander() { Run('W'); }
    void Intro() {
        log += 'I';
        if (++count_ >= introFrames) {
            count_ = 0;
            GetComponent<EnemyBase>()->Introduced();
        }
    }
    static void Describe(engine::TypeBuilder<TestAttacker>& t) {
        t.Field("frames", &TestAttacker::frames)
            .Field("introFrames", &TestAttacker::introFrames)
            .Method("AttackA", &TestAttacker::AttackA)
            .Method("AttackB", &TestAttacker::AttackB)
            .Method("AttackC", &TestAttacker::AttackC)
            .Method("Wander", &TestAttacker::Wander)
            .Method("Intro", &TestAttacker::Intro);
    }

private:
    void Run(char c) {
        log += c;
        if (++count_ >= frames) {
            count_ = 0;
            GetComponent<EnemyBase>()->Cooldown();
        }
    }
    int count_ = 0;
};

// The train mode with every roll decided by the test.
struct FakeTrain : core::seams::TrainRules {
    bool inTrain = true, skip = false, combust = false, heal = false, explode = false;
    int loop = 0, kills = 0, noFood = 0;
    bool IsInTrain() const override { return inTrain; }
    bool ShouldPlayerSkipDamage() override { return skip; }
    bool ShouldEnemyCombust() override { return combust; }
    bool ShouldPlayerHeal() override { return heal; }
    int GetPlasticFangsHeal() const override { return 2; }
    bool ShouldEnemyExplode() override { return explode; }
    void AddKill() override { ++kills; }
    int GetLoop() const override { return loop; }
    void ShowNoFoodDialogue() override { ++noFood; }
    const player::progress::TrinketObject* GetTrinket(core::seams::TrainTrinket) const override { return nullptr; }
    std::vector<const player::progress::EliteObject*> GetEliteLoadout(bool) override { return {}; }
    std::vector<const player::progress::EliteObject*> GetBossSpawnEliteLoadout() override { return {}; }
};

class CombatFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        rt = std::make_unique<engine::Runtime>();
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt);
        engine::Prefs::DeleteAll();
        engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
        engine::i18n::Localization::Main().SetLanguage("English");
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");
        managers = rt->CreateScene("Managers");
        rt->SetActiveScene(managers);
        auto* go = engine::GameObject::Create("Managers");
        store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        game = go->AddComponent<core::hub::GameManager>();
        options = go->AddComponent<ui::options::OptionsManager>();
        progress = engine::GameObject::Create("PlayerManager")->AddComponent<player::progress::PlayerManager>();
        Step();
        main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
    }
    void TearDown() override {
        core::base::Seam<core::seams::TrainRules>::Connect(nullptr);
        physics.reset();
        rt.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Prefs::DeleteAll();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
        engine::log::SetStderrEnabled(true);
    }

    // One frame holding exactly one physics step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->Frame(engine::Time::kFixedDeltaTime);
    }
    // Frames of `seconds` of game time at 50 Hz.
    void Seconds(float seconds) { Step(static_cast<int>(seconds / engine::Time::kFixedDeltaTime + 0.5f)); }

    // A living thing with a body and a circle collider; components are added
    // in this order so that the creation step finds the body.
    template <class T = LifeBase>
    T* Living(const std::string& name, const std::string& tag, engine::Vec2 at, int maxHealth = 4,
              const std::function<void(engine::GameObject*)>& beforeLife = {}) {
        auto* go = engine::GameObject::Create(name);
        go->SetTag(tag);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::physics::Rigidbody2D>();
        go->AddComponent<engine::physics::CircleCollider2D>()->SetRadius(0.4f);
        // The picture and its squash and stretch live on a child, so the body keeps its scale.
        auto* picture = engine::GameObject::Create("Sprite", go);
        picture->AddComponent<engine::render::SpriteRenderer>();
        picture->AddComponent<player::progress::DynamicSpriteController>();
        if (beforeLife) beforeLife(go);
        T* life = go->AddComponent<T>();
        life->SetMaxHealth(maxHealth);
        life->SetCurrentHealth(maxHealth);
        return life;
    }
    TestPlayer* Player(engine::Vec2 at = {}, const std::function<void(engine::GameObject*)>& beforeLife = {}) {
        TestPlayer* p = Living<TestPlayer>("Player", "Player", at, 12, beforeLife);
        Step();  // connects
        return p;
    }
    engine::GameObject* Zone(const std::string& tag, engine::Vec2 at, engine::Vec2 size) {
        auto* go = engine::GameObject::Create(tag + "Zone");
        go->SetTag(tag);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<engine::physics::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    static bool Flashed(const LifeBase& life) {
        const auto* f = life.GetDynamicSpriteController();
        return f && f->flashAmount < player::progress::DynamicSpriteController::FLASH_AMOUNT;
    }

    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    engine::Scene* managers = nullptr;
    engine::Scene* main = nullptr;
    persistence::save::ReadWriteSaveManager* store = nullptr;
    core::hub::GameManager* game = nullptr;
    ui::options::OptionsManager* options = nullptr;
    player::progress::PlayerManager* progress = nullptr;
};

}  // namespace combat::life::test
